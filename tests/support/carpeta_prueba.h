// The private folders of the database tests and the copies of their
// template databases.
//
// A test of the application copies a whole installation (over a thousand
// table files) into a folder of its own and removes it at its end: most of
// its system time went there. The folders live on a memory file system
// (/dev/shm) where the machine has one with room, since creating, filling
// and unlinking small files there costs a fraction of what it does on a
// journalling disk file system; GARVENTO_TEST_TMPDIR names another root
// (e.g. a disk folder, to run them where the installations live). The
// copy goes file by file straight through the kernel (sendfile), with none
// of std::filesystem::copy's checks per file.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace garvento::testing {

namespace carpeta_prueba_detalle {

// Closes a descriptor at the end of its scope.
struct TDescriptor {
  int fd = -1;
  explicit TDescriptor(int f) : fd(f) {}
  ~TDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
};

[[noreturn]] inline void Fallo(const std::string& que, const std::string& ruta) {
  throw std::filesystem::filesystem_error(que, ruta, std::error_code(errno, std::generic_category()));
}

// A root with at least 2 GiB free and writable, or false.
inline bool Utilizable(const std::string& raiz) {
  struct statvfs datos {};
  if (::statvfs(raiz.c_str(), &datos) != 0) return false;
  const unsigned long long libres = static_cast<unsigned long long>(datos.f_bavail) * datos.f_frsize;
  return libres >= (2ULL << 30) && ::access(raiz.c_str(), W_OK | X_OK) == 0;
}

// Copies the file `nombre` of one open folder into the other, with the same
// permission bits: a new file, or over the one there when `sobrescribir`.
inline void CopiarFichero(int carpeta_origen, int carpeta_destino, const char* nombre, const std::string& ruta,
                          bool sobrescribir) {
  TDescriptor entrada(::openat(carpeta_origen, nombre, O_RDONLY | O_CLOEXEC));
  if (entrada.fd < 0) Fallo("cannot open", ruta);
  struct stat datos {};
  if (::fstat(entrada.fd, &datos) != 0) Fallo("cannot stat", ruta);
  const mode_t permisos = datos.st_mode & 07777;
  TDescriptor salida(::openat(carpeta_destino, nombre,
                              O_WRONLY | O_CREAT | O_CLOEXEC | (sobrescribir ? O_TRUNC : O_EXCL), permisos));
  if (salida.fd < 0) Fallo("cannot create the copy of", ruta);
  // The process's umask may have taken bits away (read once: reading it
  // means setting it).
  static const mode_t mascara = [] {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
  }();
  if ((sobrescribir || (permisos & mascara) != 0) && ::fchmod(salida.fd, permisos) != 0) {
    Fallo("cannot set the mode of", ruta);
  }
  off_t quedan = datos.st_size;
  while (quedan > 0) {
    const ssize_t n = ::sendfile(salida.fd, entrada.fd, nullptr, static_cast<size_t>(quedan));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // the file shrank under the copy
      Fallo("cannot copy", ruta);
    }
    quedan -= n;
  }
}

inline void CopiarCarpeta(const std::string& origen, const std::string& destino, bool sobrescribir) {
  if (::mkdir(destino.c_str(), 0755) != 0 && errno != EEXIST) Fallo("cannot create", destino);
  TDescriptor carpeta_destino(::open(destino.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (carpeta_destino.fd < 0) Fallo("cannot open", destino);
  DIR* lista = ::opendir(origen.c_str());
  if (lista == nullptr) Fallo("cannot open", origen);
  std::vector<std::string> carpetas;
  try {
    errno = 0;
    while (const dirent* entrada = ::readdir(lista)) {
      const std::string nombre = entrada->d_name;
      if (nombre == "." || nombre == "..") continue;
      unsigned char tipo = entrada->d_type;
      if (tipo == DT_UNKNOWN) {
        struct stat datos {};
        if (::fstatat(::dirfd(lista), entrada->d_name, &datos, AT_SYMLINK_NOFOLLOW) != 0) {
          Fallo("cannot stat", origen + "/" + nombre);
        }
        tipo = S_ISDIR(datos.st_mode) ? DT_DIR : S_ISREG(datos.st_mode) ? DT_REG : DT_UNKNOWN;
      }
      if (tipo == DT_DIR) {
        carpetas.push_back(nombre);
      } else if (tipo == DT_REG) {
        CopiarFichero(::dirfd(lista), carpeta_destino.fd, entrada->d_name, origen + "/" + nombre, sobrescribir);
      } else {
        errno = EINVAL;  // templates hold folders and plain files only
        Fallo("cannot copy (neither a folder nor a file)", origen + "/" + nombre);
      }
      errno = 0;
    }
    if (errno != 0) Fallo("cannot read", origen);
  } catch (...) {
    ::closedir(lista);
    throw;
  }
  ::closedir(lista);
  for (const std::string& nombre : carpetas) {
    CopiarCarpeta(origen + "/" + nombre, destino + "/" + nombre, sobrescribir);
  }
}

}  // namespace carpeta_prueba_detalle

// The folder under which the tests make their private folders.
inline const std::string& RaizPruebas() {
  static const std::string raiz = [] {
    if (const char* elegida = ::getenv("GARVENTO_TEST_TMPDIR"); elegida != nullptr && *elegida != '\0') {
      return std::string(elegida);
    }
    if (carpeta_prueba_detalle::Utilizable("/dev/shm")) return std::string("/dev/shm");
    std::error_code error;
    const std::filesystem::path sistema = std::filesystem::temp_directory_path(error);
    return error ? std::string("/tmp") : sistema.string();
  }();
  return raiz;
}

// A new, empty private folder "<root>/<prefijo>_XXXXXX"; empty when it
// cannot be made.
inline std::string NuevaCarpetaPrueba(const std::string& prefijo) {
  std::string patron = RaizPruebas() + "/" + prefijo + "_XXXXXX";
  std::vector<char> buffer(patron.begin(), patron.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) return {};
  return buffer.data();
}

// Copies the tree `origen` (folders and plain files) into `destino`, made
// when missing. A file that already exists in `destino` is an error unless
// `sobrescribir`, when the copy replaces its contents; any failure throws
// std::filesystem::filesystem_error.
inline void CopiarArbol(const std::string& origen, const std::string& destino, bool sobrescribir = false) {
  carpeta_prueba_detalle::CopiarCarpeta(origen, destino, sobrescribir);
}

}  // namespace garvento::testing
