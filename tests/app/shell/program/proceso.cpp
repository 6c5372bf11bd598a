/*
 * Runs a program as a child process for tests and waits on its exit code or on text in its output
 * file. PrepararCarpetaPrograma makes the runtime folder whose path the constructor takes; the
 * file given there as salida is what EsperarTexto can poll. The destructor kills a child that
 * Esperar has not yet seen end.
 */
#include "tests/app/shell/program/proceso.h"

#include <filesystem>

#include "tests/app/shell/core/servidor_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace app::shell::testing {

TProceso::TProceso(const std::string& programa, const std::vector<std::string>& argumentos,
                   const std::string& runtime, const std::string& salida) {
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int destino = ::open(salida.empty() ? "/dev/null" : salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (destino >= 0) ::dup2(destino, STDOUT_FILENO);
    const int silencio = ::open("/dev/null", O_WRONLY);
    if (silencio >= 0) ::dup2(silencio, STDERR_FILENO);
    // The copy is complete before its pointers are taken, since a later insertion could move the
    // strings.
    std::vector<std::string> copia = argumentos;
    copia.insert(copia.begin(), programa);
    std::vector<char*> argv;
    for (auto& a : copia) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(programa.c_str(), argv.data());
    ::_exit(127);
  }
}

TProceso::~TProceso() {
  // Once Esperar has reaped the child its pid may belong to another process, so it must not be
  // signalled.
  if (pid_ > 0 && !terminado_) {
    ::kill(pid_, SIGKILL);
    int estado = 0;
    ::waitpid(pid_, &estado, 0);
  }
}

// Polls every 20 ms. Gives -1 on timeout, death by signal, a failed fork, and also on a second
// call after the end; a program that could not be executed gives 127.
int TProceso::Esperar(double segundos) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::duration<double>(segundos);
  while (pid_ > 0 && !terminado_) {
    int estado = 0;
    const pid_t r = ::waitpid(pid_, &estado, WNOHANG);
    if (r == pid_) {
      terminado_ = true;
      return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    }
    if (std::chrono::steady_clock::now() > limite) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

std::string LeerFichero(const std::string& fichero) {
  std::ifstream entrada(fichero);
  std::stringstream texto;
  texto << entrada.rdbuf();
  return texto.str();
}

// Rereads the whole file each round; with zero seconds it returns false without reading.
bool EsperarTexto(const std::string& fichero, const std::string& texto, double segundos) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::duration<double>(segundos);
  while (std::chrono::steady_clock::now() < limite) {
    if (LeerFichero(fichero).find(texto) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string PrepararCarpetaPrograma(const TCarpetaTemporal& carpeta) {
  namespace fs = std::filesystem;
  const std::string runtime = carpeta.Ruta("runtime");
  fs::create_directories(runtime);
  // The XDG rules want the runtime directory open to its owner only.
  fs::permissions(runtime, fs::perms::owner_all);
  fs::create_directories(carpeta.Ruta("prog"));
  std::ofstream(carpeta.Ruta("prog/ClaveAplicacion.txt")) << TServidorPrueba::Clave("UsrAplicacion") << "\n";
  return runtime;
}

}  // namespace app::shell::testing
