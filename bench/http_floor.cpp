// http_floor.cpp -- the floor for the server benches: a cpp-httplib server on 127.0.0.1 that answers "ok" to
// GET /floor and to a POST /floor after reading its body, on 96 threads as quillbox-server is. bench/server_wrk.sh
// runs it beside the real server. Usage: bench_http_floor PORT
#include <httplib.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) return std::fputs("usage: bench_http_floor PORT\n", stderr), 2;
  httplib::Server server;
  server.new_task_queue = [] { return new httplib::ThreadPool(96); };
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(1000);
  server.Get("/floor", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok\n", "text/plain"); });
  server.Post("/floor", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok\n", "text/plain"); });
  // The listening socket's backlog widened as quillbox-server widens its own, so neither loses connections to it.
  socket_t listening = -1;
  server.set_socket_options([&](socket_t sock) {
    httplib::default_socket_options(sock);
    listening = sock;
  });
  if (!server.bind_to_port("127.0.0.1", std::atoi(argv[1]))) return 1;
  listen(listening, SOMAXCONN);
  return server.listen_after_bind() ? 0 : 1;
}
