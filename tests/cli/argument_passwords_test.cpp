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

#include <cstdlib>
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
      // Every spelling libpq reads a password in: the option's "=" form, a percent-encoded keyword of a
      // URI's query, a password with a "?" in a URI's user information, quotes and blanks.
      {"--archive=postgresql://station:S3cret@db/vorsta", "--archive=postgresql://station@db/vorsta"},
      {"--archive=host=db password=S3cret", "--archive=host=db"},
      {"postgresql://db/vorsta?pass%77ord=S3cret&sslmode=require", "postgresql://db/vorsta?sslmode=require"},
      {"postgresql://db/vorsta?%70assword=S3cret", "postgresql://db/vorsta"},
      {"postgresql://db/vorsta?sslpassword=S3cret&user=station", "postgresql://db/vorsta?user=station"},
      {"postgresql://station:S3c?ret@db/vorsta", "postgresql://station@db/vorsta"},
      {"host=db password = 'S3 cret' dbname=vorsta", "host=db dbname=vorsta"},
      // What libpq cannot read, spelt as a password all the same: cut out too.
      {"PASSWORD=S3cret host=db", "host=db"},
      {"host=db Password=S3 cret dbname=vorsta", "host=db dbname=vorsta"},
      {"postgresql://db/vorsta?PASSWORD=S3cret", "postgresql://db/vorsta"},
      {"--csv=passwords.csv", "--csv=passwords.csv"},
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

// Each program, each place a location goes (the option as two arguments or in its "=" form, the FROM
// of copy) and each spelling of the password: while the program connects, its arguments show the
// location without the password, it warns once, and no message it prints holds the password.
TEST(ArgumentPasswords, TheProgramsShowNoPasswordWhileTheyRun) {
  TempFolder folder;
  const std::string log = std::string(VORSTA_SAMPLES_DIR) + "/pass.kss";
  const struct {
    const char* exe;
    std::vector<std::string> args;  // PORT stands for the silent server's port
    const char* password;
    const char* shown;
  } cases[] = {
      {VORSTA_DECODE_EXE,
       {"--station", "QZ9XQ", "--archive", "postgresql://station:S3cretPW@127.0.0.1:PORT/vorsta", log},
       "S3cretPW",
       "postgresql://station@127.0.0.1:PORT/vorsta"},
      {VORSTA_DECODE_EXE,
       {"--station", "QZ9XQ", "--archive=postgresql://station:S3cretPW@127.0.0.1:PORT/vorsta", log},
       "S3cretPW",
       "--archive=postgresql://station@127.0.0.1:PORT/vorsta"},
      {VORSTA_DECODE_EXE,
       {"--station", "QZ9XQ", "--archive=postgresql://127.0.0.1:PORT/vorsta?user=station&pass%77ord=S3cretPW",
        log},
       "S3cretPW",
       "--archive=postgresql://127.0.0.1:PORT/vorsta?user=station"},
      {VORSTA_DECODE_EXE,
       {"--station", "QZ9XQ", "--archive", "host=127.0.0.1 port=PORT password = 'S3cret PW' dbname=vorsta",
        log},
       "S3cret",
       "host=127.0.0.1 port=PORT dbname=vorsta"},
      {VORSTA_ARCHIVE_EXE,
       {"--archive", "host=127.0.0.1 port=PORT password=S3cretPW dbname=vorsta", "passes"},
       "S3cretPW",
       "host=127.0.0.1 port=PORT dbname=vorsta"},
      {VORSTA_ARCHIVE_EXE,
       {"copy", "postgresql://station:S3cretPW@127.0.0.1:PORT/vorsta?sslpassword=K3yPW", "b.sqlite"},
       "PW",
       "postgresql://station@127.0.0.1:PORT/vorsta"},
  };
  for (const auto& c : cases) {
    SilentServer server;
    ASSERT_GT(server.Port(), 0);
    const auto with_port = [&](std::string text) {
      for (size_t at = text.find("PORT"); at != std::string::npos; at = text.find("PORT"))
        text.replace(at, 4, std::to_string(server.Port()));
      return text;
    };
    std::vector<std::string> args = {c.exe};
    for (const std::string& arg : c.args) args.push_back(with_port(arg));
    const std::string err_path = folder.File("err.txt");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(err, STDERR_FILENO);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDIN_FILENO);
      if (::chdir(folder.Path().c_str()) != 0) ::_exit(127);
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(c.exe, argv.data());
      ::_exit(127);
    }
    const std::string what = args[args.size() > 4 ? 3 : 2];
    ASSERT_TRUE(server.Accept()) << what << " never connected";
    const std::string arguments = ReadWholeFile("/proc/" + std::to_string(child) + "/cmdline");
    server.Hang();
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(arguments.find(c.password), std::string::npos) << what;
    EXPECT_NE(arguments.find(with_port(c.shown)), std::string::npos) << what << ": " << arguments;
    const std::string err = ReadWholeFile(err_path);
    EXPECT_NE(err.find("keep it in ~/.pgpass"), std::string::npos) << err;
    EXPECT_EQ(err.find(c.password), std::string::npos) << err;
  }
}

// vorsta-archive takes its options as two arguments: the "=" form is an unknown option, said without
// the password, as is a location in a place where no argument goes.
TEST(ArgumentPasswords, AMisplacedLocationIsRefusedWithoutItsPassword) {
  TempFolder folder;
  for (const char* arg : {"--archive=postgresql://station:S3cretPW@db/vorsta", "host=db PASSWORD=S3cretPW"}) {
    const std::string command = std::string("'") + VORSTA_ARCHIVE_EXE + "' passes '" + arg + "' 2>'" +
                                folder.File("err.txt") + "' >/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << arg;
    const std::string err = ReadWholeFile(folder.File("err.txt"));
    EXPECT_EQ(err.find("S3cretPW"), std::string::npos) << err;
    EXPECT_NE(err.find("keep it in ~/.pgpass"), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace vorsta
