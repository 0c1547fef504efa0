# qb_build_stamp(VAR): the build stamp of the version label, "YYYYMMDD-HHMM" in UTC, taken from the source's own
# date so two builds of one tree send and show the same stamp: SOURCE_DATE_EPOCH when set, else the last commit's
# time, else (a tree outside git) the time of configuring. A new commit or checkout reconfigures.
function(qb_build_stamp var)
  if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    find_package(Git QUIET)
    if(GIT_FOUND)
      execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(NOT failed AND commit_time MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
        if(EXISTS ${git_dir}/logs/HEAD)
          set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
        endif()
      endif()
    endif()
  endif()
  string(TIMESTAMP stamp "%Y%m%d-%H%M" UTC)  # honours SOURCE_DATE_EPOCH
  if(DEFINED commit_time)
    unset(ENV{SOURCE_DATE_EPOCH})
  endif()
  set(${var} ${stamp} PARENT_SCOPE)
endfunction()
