// Folders that take seconds to make (databases created from the schema, with
// their first rows) made once and shared by every process of one test
// program: ctest runs each test in a process of its own, so a template kept
// in memory would be made again for every test.
//
// The folder lives beside the running test program, under "plantillas/",
// named after the program, its purpose, "@", and the program's size and
// modification time, so a rebuilt program makes it anew and the folders of
// its earlier builds are removed (never another program's).
// The first process that needs it fills a work folder of its own and renames
// it into place; a process that loses that race drops its work folder and
// uses the winner's. Callers copy the folder; they never write into it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>  // rename
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace garvento::testing {

inline std::string CarpetaCompartida(const std::string& nombre,
                                     const std::function<void(const std::string&)>& crear) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path programa = fs::read_symlink("/proc/self/exe", error);
  struct stat datos {};
  if (error || ::stat(programa.c_str(), &datos) != 0) {
    // Without the program's own path nothing can be shared: make a private one.
    const fs::path privada = fs::temp_directory_path() / (nombre + "-" + std::to_string(::getpid()));
    fs::remove_all(privada, error);
    fs::create_directories(privada);
    crear(privada.string());
    return privada.string();
  }
  const fs::path raiz = programa.parent_path() / "plantillas";
  // Several test programs may share a build folder: each keeps its own.
  const std::string prefijo = programa.filename().string() + "." + nombre + "@";
  const std::string clave = prefijo + std::to_string(datos.st_size) + "-" +
                            std::to_string(datos.st_mtim.tv_sec) + "." + std::to_string(datos.st_mtim.tv_nsec);
  const fs::path destino = raiz / clave;
  if (fs::exists(destino)) return destino.string();  // only ever renamed into place whole

  fs::create_directories(raiz);
  const fs::path obra = raiz / (clave + ".obra-" + std::to_string(::getpid()));
  fs::remove_all(obra, error);
  fs::create_directories(obra);
  crear(obra.string());
  if (::rename(obra.c_str(), destino.c_str()) != 0) fs::remove_all(obra, error);  // another process was first

  // Templates of earlier builds, and work folders of killed runs an hour old.
  const auto hace_una_hora = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const fs::directory_entry& entrada : fs::directory_iterator(raiz, error)) {
    const std::string n = entrada.path().filename().string();
    if (n.rfind(prefijo, 0) != 0 || n == clave) continue;
    const bool obra_vieja = n.find(".obra-") != std::string::npos;
    if (obra_vieja && entrada.last_write_time(error) > hace_una_hora) continue;
    if (!obra_vieja && n.rfind(clave, 0) == 0) continue;  // a live work folder of this build
    fs::remove_all(entrada.path(), error);
  }
  return destino.string();
}

}  // namespace garvento::testing
