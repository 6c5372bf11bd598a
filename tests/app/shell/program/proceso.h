// Child processes of the program tests: GarventoMU and engsh runs with a
// bounded wait, offscreen, with their own runtime folder (the single-
// instance guard's socket lives there).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace app::shell::testing {

class TProceso {
 public:
  // Starts `programa` with `argumentos`; standard output goes to `salida`
  // (a file) when given, else nowhere. `runtime` is XDG_RUNTIME_DIR.
  TProceso(const std::string& programa, const std::vector<std::string>& argumentos, const std::string& runtime,
           const std::string& salida = {});
  // Ends a process still running (SIGKILL) and reaps it.
  ~TProceso();
  TProceso(const TProceso&) = delete;
  TProceso& operator=(const TProceso&) = delete;

  // Waits at most `segundos`; the exit code, or -1 when it did not end in
  // time or ended by a signal.
  int Esperar(double segundos);
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool terminado_ = false;
};

class TCarpetaTemporal;

// Prepares a program run in `carpeta`: the runtime folder "runtime" (its
// path returned) and the program folder "prog" holding the application
// account's password file.
std::string PrepararCarpetaPrograma(const TCarpetaTemporal& carpeta);

// Waits at most `segundos` until `fichero` holds `texto`.
bool EsperarTexto(const std::string& fichero, const std::string& texto, double segundos);
std::string LeerFichero(const std::string& fichero);

}  // namespace app::shell::testing
