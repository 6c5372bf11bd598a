/*
 * Makes, checks, restores and deletes the safety copy of a data folder so that a crash at any step
 * can be recognised afterwards. A marker file carries the state: it is written only once the
 * copied data has been flushed, and it is removed first on deletion, so a copy without it counts
 * as incomplete. Restoring demands the marker and only reads the copy, so an interrupted restore
 * can be run again. Only regular files directly in the folder take part; subfolders and symbolic
 * links are neither copied nor removed.
 */
#include "schema/estructura/copia_carpeta.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/files/disk_sync.h"

namespace schema::estructura {

namespace fs = std::filesystem;

namespace {

// The default argument is evaluated at the call, so use it right after the failing system call;
// callers holding a std::error_code pass its value instead.
[[noreturn]] void Fallo(const std::string& que, const std::string& ruta, int error = errno) {
  throw std::runtime_error(que + " " + ruta + ": " + std::strerror(error));
}

// Owns one descriptor and closes it on every way out, including exceptions. Copying is disabled
// because two owners would close the same number twice.
class TDescriptor {
 public:
  explicit TDescriptor(int fd) : fd_(fd) {}
  ~TDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; false when the close reports an error.
  bool Cerrar() {
    const int fd = fd_;
    // Cleared before closing, so the destructor does not close the number again.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Flushing the directory itself is what makes new and renamed entries in it durable; flushing a
// file's contents does not ensure that.
void SincronizarCarpeta(const std::string& carpeta) {
  TDescriptor dir(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY));
  if (dir.get() < 0 || engine::SyncToDisk(dir.get()) != 0) Fallo("no se puede asegurar la carpeta", carpeta);
}

// Flushes everything written to the file system of `carpeta`: one flush for
// a whole folder of copies instead of one per file.
void SincronizarSistemaFicheros(const std::string& carpeta) {
  TDescriptor dir(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY));
  if (dir.get() < 0 || engine::SyncFileSystemToDisk(dir.get()) != 0) Fallo("no se puede asegurar la carpeta", carpeta);
}

// Copies `origen` to `destino` (replaced) with the source's modification
// time; the caller flushes.
void CopiarFichero(const std::string& origen, const std::string& destino) {
  TDescriptor in(::open(origen.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) Fallo("no se puede leer", origen);
  struct stat info {};
  if (::fstat(in.get(), &info) != 0) Fallo("no se puede leer", origen);
  // With O_NOFOLLOW the open fails if the destination is a symbolic link, instead of writing to
  // the link's target.
  TDescriptor out(::open(destino.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (out.get() < 0) Fallo("no se puede escribir", destino);
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t leidos = ::read(in.get(), buffer.data(), buffer.size());
    if (leidos < 0) {
      if (errno == EINTR) continue;
      Fallo("no se puede leer", origen);
    }
    if (leidos == 0) break;
    // A write may take less than asked: if 40000 of 65536 bytes are accepted, the next one starts
    // at offset 40000 with the remaining 25536.
    for (ssize_t hecho = 0; hecho < leidos;) {
      const ssize_t n = ::write(out.get(), buffer.data() + hecho, static_cast<std::size_t>(leidos - hecho));
      if (n < 0) {
        if (errno == EINTR) continue;
        Fallo("no se puede escribir", destino);
      }
      hecho += n;
    }
  }
  // Set after the last write, since writing changes the modification time.
  const struct timespec tiempos[2] = {info.st_atim, info.st_mtim};
  if (::futimens(out.get(), tiempos) != 0) Fallo("no se puede fechar", destino);
  // Closed explicitly because a write error can surface only at close, and the destructor would
  // ignore it.
  if (!out.Cerrar()) Fallo("no se puede cerrar", destino);
}

std::vector<std::string> NombresFicheros(const std::string& carpeta) {
  std::vector<std::string> nombres;
  std::error_code ec;
  for (fs::directory_iterator it(carpeta, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code tipo;
    // is_regular_file follows links, so links to files have to be excluded separately.
    if (it->is_regular_file(tipo) && !it->is_symlink(tipo)) nombres.push_back(it->path().filename().string());
  }
  if (ec) Fallo("no se puede listar", carpeta, ec.value());
  return nombres;
}

std::string SinBarraFinal(std::string ruta) {
  while (ruta.size() > 1 && ruta.back() == '/') ruta.pop_back();
  return ruta;
}

}  // namespace

// A sibling of the folder: "/srv/datos/" gives "/srv/datos.copia-estructura".
std::string RutaCopiaSeguridad(const std::string& carpeta) {
  return SinBarraFinal(carpeta) + ".copia-estructura";
}

TEstadoCopia EstadoCopia(const std::string& copia) {
  std::error_code ec;
  if (!fs::is_directory(copia, ec)) return TEstadoCopia::Ninguna;
  return fs::exists(fs::path(copia) / kMarcaCopiaCompleta, ec) ? TEstadoCopia::Completa : TEstadoCopia::Incompleta;
}

void CrearCopiaSeguridad(const std::string& carpeta, const std::string& copia) {
  std::error_code ec;
  fs::remove_all(copia, ec);
  // create_directory returns false without an error when the directory is already there, as when
  // the removal above failed; that is reported as EEXIST rather than copying into old contents.
  if (!fs::create_directory(copia, ec)) Fallo("no se puede crear la copia", copia, ec ? ec.value() : EEXIST);
  for (const std::string& nombre : NombresFicheros(carpeta)) {
    CopiarFichero(carpeta + "/" + nombre, copia + "/" + nombre);
  }
  // The data must reach the disk before the marker exists, or a crash could leave a marked copy
  // with missing contents.
  SincronizarSistemaFicheros(copia);
  SincronizarCarpeta(copia);
  const std::string marca = copia + "/" + kMarcaCopiaCompleta;
  TDescriptor fd(::open(marca.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0 || engine::SyncToDisk(fd.get()) != 0 || !fd.Cerrar()) Fallo("no se puede marcar la copia", marca);
  SincronizarCarpeta(copia);
  // The copy's own name is an entry of the parent folder, which needs its own flush.
  SincronizarCarpeta(fs::path(copia).parent_path().string());
}

void RestaurarCopiaSeguridad(const std::string& copia, const std::string& carpeta) {
  if (EstadoCopia(copia) != TEstadoCopia::Completa) throw std::runtime_error("la copia " + copia + " no está completa");
  std::set<std::string> guardados;
  for (const std::string& nombre : NombresFicheros(copia)) {
    if (nombre != kMarcaCopiaCompleta) guardados.insert(nombre);
  }
  for (const std::string& nombre : NombresFicheros(carpeta)) {
    // Files absent from the copy appeared after it was made, or are temporary files of an
    // interrupted restore, so they are deleted.
    if (guardados.count(nombre) != 0) continue;
    std::error_code ec;
    if (!fs::remove(carpeta + "/" + nombre, ec) && ec) Fallo("no se puede borrar", carpeta + "/" + nombre, ec.value());
  }
  for (const std::string& nombre : guardados) {
    // All files are first written under temporary names, so running out of space here leaves the
    // existing files with saved names untouched.
    CopiarFichero(copia + "/" + nombre, carpeta + "/.restaurando-" + nombre);
  }
  // Flushed before the renames, so that no final name can point to contents not yet on disk.
  SincronizarSistemaFicheros(carpeta);
  for (const std::string& nombre : guardados) {
    // Written beside and renamed over, so a file is never half restored.
    const std::string temporal = carpeta + "/.restaurando-" + nombre;
    if (::rename(temporal.c_str(), (carpeta + "/" + nombre).c_str()) != 0) {
      // Saved because the unlink may overwrite errno.
      const int error = errno;
      ::unlink(temporal.c_str());
      Fallo("no se puede restaurar", carpeta + "/" + nombre, error);
    }
  }
  SincronizarCarpeta(carpeta);
}

void BorrarCopiaSeguridad(const std::string& copia) {
  std::error_code ec;
  // The marker goes first: a copy half deleted is an incomplete one.
  fs::remove(fs::path(copia) / kMarcaCopiaCompleta, ec);
  if (ec) Fallo("no se puede borrar la copia", copia, ec.value());
  fs::remove_all(copia, ec);
  if (ec) Fallo("no se puede borrar la copia", copia, ec.value());
}

}  // namespace schema::estructura
