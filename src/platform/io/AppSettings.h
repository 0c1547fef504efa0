// AppSettings.h -- the app's named text settings: the server addresses and the maker's links. Each has a
// default; start-up layers quillbox.conf in the data folder, then QUILLBOX_<Name> variables of the
// environment, then --set Name=value flags over it. The online clients and the screens read them by name.
#pragma once

#include <string>
#include <vector>

namespace qb::platform::AppSettings {

/*
 * How the layers apply
 *
 * The file holds "Name = value" lines (spaces around the name and the value are dropped; blank lines and
 * lines starting with "#" are skipped). Each source is applied in full before the next, so for one name the
 * environment wins over the file and a flag over both; among flags the last wins. A line without "=", an
 * empty name or a name no setting has is reported with one "SETTINGS:" warning that says where it came from,
 * and is ignored. Values are not checked, except that a base address (the three server settings) gains the
 * trailing "/" that its paths are appended after.
 *
 * Main thread only; the values are memory only and last for the run (a static reset restores the defaults).
 */

struct Definition {
  const char* name;
  const char* defaultValue;
  const char* help;
  bool isBaseAddress;  // paths are appended directly, so the value must end with "/"
};

const std::vector<Definition>& Definitions();  // in the order --help lists them

std::string Get(const std::string& name);  // the current value; "" for a name no setting has
// Sets one value, as the layers do; false (and a warning naming source) for an unknown name.
bool Set(const std::string& name, const std::string& value, const std::string& source = "code");

// The three layers over the defaults: kConfFileName in the data folder (a missing file applies nothing),
// then environment, the process's "NAME=value" list (environ) of which only QUILLBOX_ names are read, then
// the --set assignments in order.
constexpr const char* kConfFileName = "quillbox.conf";
void Load(const std::vector<std::string>& environment, const std::vector<std::string>& assignments);
void ApplyAssignment(const std::string& assignment, const std::string& source);  // one "Name=value"

std::string Usage();  // the settings part of --help

}  // namespace qb::platform::AppSettings
