// Passwords typed into a location on the command line: cut out of the visible arguments of the built
// programs at start (what ps and /proc show), with a warning that points to ~/.pgpass.
#include "cli/argument_passwords.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace vorsta {
namespace {

TEST(ArgumentPasswords, OnlyThePasswordIsCutOut) {
  const struct {
    const char* argument;
    const char* visible;
  } cases[] = {
      {"postgresql://station:S3cret@db.example.org/vorsta", "postgresql://station@db.example.org/vorsta"},
      {"postgres://station:S3c:r@t@db:5433/vorsta", "postgres://station@t@db:5433/vorsta"},
      {"postgresql:/station:S3cret@db/vorsta", "postgresql:/station@db/vorsta"},
      {"postgresql://db/vorsta?user=station&password=S3cret&sslmode=require",
       "postgresql://db/vorsta?user=station&sslmode=require"},
      {"postgresql://db/vorsta?password=S3cret", "postgresql://db/vorsta"},
      {"host=db password=S3cret dbname=vorsta", "host=db dbname=vorsta"},
      {"password = 'S3 c\\'ret' host=db", "host=db"},
      {"host=/run/postgresql user=station password=S3cret", "host=/run/postgresql user=station"},
      {"postgresql://station@db/vorsta", "postgresql://station@db/vorsta"},
      {"service=vorsta", "service=vorsta"},
      {"pass.kss", "pass.kss"},
      {"--archive", "--archive"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutPassword(c.argument), c.visible) << c.argument;
}

TEST(ArgumentPasswords, TheArgumentsAreOverwrittenInPlace) {
  std::string program = "vorsta-archive";
  std::string option = "--archive";
  std::string location = "postgresql://station:S3cret@db/vorsta";
  const size_t length = location.size();
  std::vector<char*> argv = {program.data(), option.data(), location.data(), nullptr};
  std::ostringstream err;
  EXPECT_TRUE(HideArgumentPasswords(3, argv.data(), "vorsta-archive", err));
  EXPECT_EQ(std::string(location.c_str()), "postgresql://station@db/vorsta");
  EXPECT_EQ(location.size(), length);
  EXPECT_EQ(location.find("S3cret"), std::string::npos) << "no byte of it stays behind the end";
  EXPECT_NE(err.str().find("~/.pgpass"), std::string::npos) << err.str();
  std::ostringstream quiet;
  EXPECT_FALSE(HideArgumentPasswords(2, argv.data(), "vorsta-archive", quiet));
  EXPECT_EQ(quiet.str(), "");
}

// A server that takes the connection and never answers holds the program while its arguments are read.
class SilentServer {
 public:
  SilentServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(listener_, 4) == 0 &&
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
      port_ = ntohs(address.sin_port);
    }
  }
  ~SilentServer() {
    if (client_ >= 0) ::close(client_);
    ::close(listener_);
  }
  int Port() const { return port_; }
  // Waits at most 10 s for the program's connection.
  bool Accept() {
    pollfd ready{listener_, POLLIN, 0};
    if (::poll(&ready, 1, 10000) <= 0) return false;
    client_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    return client_ >= 0;
  }
  void Hang() {
    ::close(client_);
    client_ = -1;
  }

 private:
  int listener_ = -1;
  int client_ = -1;
  int port_ = 0;
};

TEST(ArgumentPasswords, TheProgramsShowNoPasswordWhileTheyRun) {
  TempFolder folder;
  for (const char* exe : {VORSTA_DECODE_EXE, VORSTA_ARCHIVE_EXE}) {
    SilentServer server;
    ASSERT_GT(server.Port(), 0);
    const std::string port = std::to_string(server.Port());
    const std::string uri = "postgresql://station:S3cretPW@127.0.0.1:" + port + "/vorsta";
    const std::string keywords = "host=127.0.0.1 port=" + port + " password=S3cretPW dbname=vorsta";
    for (const std::string& location : {uri, keywords}) {
      const std::string err_path = folder.File("err.txt");
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, STDERR_FILENO);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDIN_FILENO);
        const std::string log = std::string(VORSTA_SAMPLES_DIR) + "/pass.kss";
        if (std::string(exe) == VORSTA_DECODE_EXE) {
          ::execl(exe, exe, "--station", "QZ9XQ", "--archive", location.c_str(), log.c_str(),
                  static_cast<char*>(nullptr));
        } else {
          ::execl(exe, exe, "--archive", location.c_str(), "passes", static_cast<char*>(nullptr));
        }
        ::_exit(127);
      }
      ASSERT_TRUE(server.Accept()) << exe << " never connected";
      const std::string arguments = ReadWholeFile("/proc/" + std::to_string(child) + "/cmdline");
      server.Hang();
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_EQ(arguments.find("S3cretPW"), std::string::npos) << exe;
      EXPECT_NE(arguments.find(location == uri ? "postgresql://station@127.0.0.1" : "host=127.0.0.1 port="),
                std::string::npos)
          << exe;
      EXPECT_NE(ReadWholeFile(err_path).find("keep it in ~/.pgpass"), std::string::npos)
          << ReadWholeFile(err_path);
    }
  }
}

}  // namespace
}  // namespace vorsta
