// Restoring a backup archive through a staging folder.
//
// Every file to restore is decoded into a staging folder inside its target
// folder (".restaurando-XXXXXX"), checked (each zlib stream ends exactly,
// the closing 0 is read, sizes match the file list when the archive has
// one), and only when the whole archive decoded cleanly are the files
// renamed into place. A file replaces the existing one whose name equals it
// ignoring letter case (keeping that file's name), and replaced files are
// kept aside until all are in, so a failure half way puts every one back.
// Any failure or a cancel leaves the target folder as it was and removes the
// staging folders. Every folder the run writes is claimed first
// (engine/files/folder_lock.h): a folder a database server serves is
// refused, and no server starts on it while the run lasts. An entry named
// as the claim's file is not restored. An archive with checksums is checked
// whole (lector_archivo.h) before anything is put in place.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/files/disk_sync.h"
#include "engine/files/folder_lock.h"
#include "engine/files/text/codepage.h"
#include "engine/files/text/collation.h"
#include "schema/backup/backup_file.h"
#include "schema/backup/formato_archivo.h"
#include "schema/backup/lector_archivo.h"
#include "schema/backup/rutas_restauracion.h"
#include "schema/estructura/ficheros_carpeta.h"

namespace schema::backup {

namespace fs = std::filesystem;

namespace {

struct EFallo {
  int codigo;
  std::string detalle = {};
};

struct TPreparado {
  std::string guardado;    // stored name
  std::string carpeta;     // target folder of the file
  std::string nombre;      // its file name there
  std::string provisional; // the staged file
  std::int64_t tamano = 0;
};

// The packed date of an existing file, or nothing.
std::optional<std::uint32_t> FechaExistente(const std::string& ruta) {
  struct stat info {};
  if (::stat(ruta.c_str(), &info) != 0) return std::nullopt;
  return FechaDos(info.st_mtim.tv_sec);
}

class TRestauracion {
 public:
  TRestauracion(TBackupFile& componente, std::string archivo, std::string carpeta)
      : c_(componente), archivo_(std::move(archivo)), carpeta_(std::move(carpeta)) {}
  ~TRestauracion() { Limpiar(); }

  bool Ejecutar();

 private:
  void Entradas(TLectorArchivo& lector, std::int64_t total);
  bool Decidir(const std::string& destino, std::uint32_t fecha) const;
  std::string Preparacion(const std::string& carpeta);
  void Reclamar(const std::string& carpeta);
  void LeerLista(const std::string& lista);
  void ComprobarLista() const;
  void Colocar();
  void Limpiar();

  TBackupFile& c_;
  std::string archivo_;
  std::string carpeta_;
  std::vector<TPreparado> preparados_;
  std::map<std::string, std::string> preparacion_;  // target folder -> staging folder
  std::map<std::string, std::unique_ptr<engine::TFolderLock>> reclamadas_;  // by real path
  std::vector<std::string> carpetas_origen_;  // the folders the archive was made from
  std::map<std::string, std::int64_t> tamanos_;  // the file list's sizes
  std::int64_t hechos_ = 0;
  bool seguir_ = true;
};

bool TRestauracion::Decidir(const std::string& destino, std::uint32_t fecha) const {
  const fs::path ruta(destino);
  std::optional<std::uint32_t> actual;
  if (const auto existente = estructura::BuscarFichero(ruta.parent_path().string(), ruta.filename().string())) {
    actual = FechaExistente(*existente);
  }
  // Dates compare unsigned: the year sits in the top bits.
  switch (c_.RestoreMode) {
    case TRestoreMode::rmAll:
      return true;
    case TRestoreMode::rmNoOverwrite:
      return !actual;
    case TRestoreMode::rmNewer:
      return !actual || *actual < fecha;
    case TRestoreMode::rmExisting:
      return actual.has_value();
    case TRestoreMode::rmExistingNewer:
      return actual && *actual < fecha;
  }
  return false;
}

void TRestauracion::Reclamar(const std::string& carpeta) {
  std::error_code ec;
  const std::string real = fs::weakly_canonical(carpeta, ec).string();
  if (ec || reclamadas_.count(real) != 0) return;
  auto reclamo = std::make_unique<engine::TFolderLock>();
  std::string error;
  switch (reclamo->Acquire(real, error)) {
    case engine::TFolderLock::TResult::kTaken:
      break;
    case engine::TFolderLock::TResult::kHeld:
      throw EFallo{kErrorSobreescribir, "la carpeta " + EscaparNombre(carpeta) +
                                            " está en uso por un servidor de datos (o por otra restauración)"};
    case engine::TFolderLock::TResult::kFailed:
      throw EFallo{kErrorSobreescribir, EscaparNombre(error)};
  }
  reclamadas_[real] = std::move(reclamo);
}

std::string TRestauracion::Preparacion(const std::string& carpeta) {
  if (const auto it = preparacion_.find(carpeta); it != preparacion_.end()) return it->second;
  Reclamar(carpeta);
  std::string plantilla = carpeta + "/.restaurando-XXXXXX";
  if (::mkdtemp(plantilla.data()) == nullptr) throw EFallo{kErrorSobreescribir};
  preparacion_[carpeta] = plantilla;
  return plantilla;
}

void TRestauracion::Entradas(TLectorArchivo& lector, std::int64_t total) {
  bool primera = true;
  std::string guardado;
  std::uint32_t fecha = 0;
  while (seguir_ && lector.SiguienteEntrada(guardado, fecha)) {
    if (guardado == kListaFicheros) {
      // The first entry may be the file list; a later one is the check
      // list, which the reader reads itself.
      std::string lista;
      lector.LeerDatos([&](std::span<const std::uint8_t> datos) {
        lista.append(reinterpret_cast<const char*>(datos.data()), datos.size());
      });
      if (primera) LeerLista(lista);
      primera = false;
      continue;
    }
    primera = false;
    const std::string nombre = engine::AnsiToUtf8(guardado);
    const auto relativa = RutaDestino(nombre, carpeta_, c_.RestoreFullPath);
    if (!relativa) throw EFallo{kErrorLeerFichero, "nombre no válido: " + EscaparGuardado(guardado)};
    if (carpeta_.empty() && !carpetas_origen_.empty() && !DentroDeAlguna(guardado, carpetas_origen_)) {
      throw EFallo{kErrorSobreescribir, "fuera de las carpetas de la copia: " + EscaparGuardado(guardado)};
    }
    if (engine::SameTextNoCase(fs::path(*relativa).filename().string(), engine::kFolderLockFile)) {
      lector.LeerDatos(nullptr);
      continue;
    }
    std::string destino = ConCarpetasExistentes(carpeta_.empty() ? *relativa : carpeta_ + "/" + *relativa, carpeta_);
    bool restaurar = Decidir(destino, fecha);
    if (c_.OnRestoreFile) {
      const std::string antes = destino;
      c_.OnRestoreFile(destino, static_cast<std::int32_t>(fecha), restaurar);
      if (restaurar && destino != antes) {
        destino = fs::absolute(destino).lexically_normal().string();
        if (!carpeta_.empty() && !DentroDeCarpeta(destino, carpeta_)) {
          throw EFallo{kErrorLeerFichero, "fuera de la carpeta de destino: " + EscaparNombre(destino)};
        }
      }
    }
    if (!restaurar) {
      lector.LeerDatos(nullptr);
      continue;
    }
    // Inside the target folder, or (stored paths) through no symbolic link:
    // before any folder is created on the way, and again once it exists.
    const auto permitida = [&] { return carpeta_.empty() ? RutaSinEnlaces(destino) : DentroDeCarpeta(destino, carpeta_); };
    const std::string rechazada = "destino a través de un enlace o fuera de la carpeta: " + EscaparNombre(destino);
    if (!permitida()) throw EFallo{kErrorSobreescribir, rechazada};
    const fs::path ruta(destino);
    const std::string carpeta = ruta.parent_path().string();
    std::error_code ec;
    fs::create_directories(carpeta, ec);
    if (ec || !fs::is_directory(carpeta, ec)) throw EFallo{kErrorSobreescribir, "no se puede crear " + EscaparNombre(carpeta)};
    if (!permitida()) throw EFallo{kErrorSobreescribir, rechazada};

    TPreparado preparado{guardado, carpeta, ruta.filename().string(), {}, 0};
    preparado.provisional = Preparacion(carpeta) + "/f" + std::to_string(preparados_.size());
    const int fd = ::open(preparado.provisional.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) throw EFallo{kErrorSobreescribir};
    bool escrito = true;
    try {
      lector.LeerDatos([&](std::span<const std::uint8_t> datos) {
        for (std::size_t hecho = 0; hecho < datos.size();) {
          const ssize_t n = ::write(fd, datos.data() + hecho, datos.size() - hecho);
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0) throw EFallo{kErrorSobreescribir};
          hecho += static_cast<std::size_t>(n);
        }
        preparado.tamano += static_cast<std::int64_t>(datos.size());
        hechos_ += static_cast<std::int64_t>(datos.size());
        c_.Informar(destino, hechos_, total, seguir_);
        if (!seguir_) lector.Cancelar();
      });
    } catch (...) {
      ::close(fd);
      throw;
    }
    const struct timespec tiempos[2] = {{0, UTIME_OMIT}, {TiempoDeFechaDos(fecha), 0}};
    escrito = ::futimens(fd, tiempos) == 0;
    if (::close(fd) != 0 || !escrito) throw EFallo{kErrorSobreescribir};
    preparados_.push_back(std::move(preparado));
  }
  if (lector.Cancelado()) seguir_ = false;
  if (seguir_) ComprobarLista();
}

// The file list: the folders the archive was made from and, with
// SaveFileID, each file's size (see backup_escritura.cpp).
void TRestauracion::LeerLista(const std::string& lista) {
  const std::string carpeta = std::string(kMarcaCarpeta) + "\t";
  std::istringstream lineas(lista);
  std::string linea;
  while (std::getline(lineas, linea)) {
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    if (linea == kMarcaComprobacion) continue;
    if (linea.rfind(carpeta, 0) == 0) {
      carpetas_origen_.push_back(linea.substr(carpeta.size()));
      continue;
    }
    const std::size_t tab = linea.rfind('\t');
    const std::size_t igual = linea.rfind('=');
    if (tab == std::string::npos || igual == std::string::npos || igual < tab) {
      throw EFallo{kErrorLeerArchivo, "lista de ficheros dañada"};
    }
    tamanos_[linea.substr(0, tab)] = std::atoll(linea.c_str() + igual + 1);
  }
}

// Each restored file has the size its line of the file list gives.
void TRestauracion::ComprobarLista() const {
  for (const TPreparado& p : preparados_) {
    const auto it = tamanos_.find(p.guardado);
    if (it != tamanos_.end() && it->second != p.tamano) {
      throw EFallo{kErrorLeerArchivo, EscaparGuardado(p.guardado) + " no tiene el tamaño de la lista"};
    }
  }
}

void TRestauracion::Colocar() {
  // Every staged file on disk before any takes its place.
  for (const auto& [carpeta, preparacion] : preparacion_) {
    const int fd = ::open(preparacion.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool sincronizado = fd >= 0 && engine::SyncFileSystemToDisk(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!sincronizado) throw EFallo{kErrorSobreescribir};
  }
  struct THecho {
    std::string final_;
    std::string apartado;  // the replaced file, kept aside; empty when none
  };
  std::vector<THecho> hechos;
  try {
    for (std::size_t i = 0; i < preparados_.size(); ++i) {
      const TPreparado& p = preparados_[i];
      THecho hecho;
      hecho.final_ = p.carpeta + "/" + p.nombre;
      if (const auto existente = estructura::BuscarFichero(p.carpeta, p.nombre)) {
        hecho.final_ = *existente;
        hecho.apartado = preparacion_.at(p.carpeta) + "/r" + std::to_string(i);
        if (::rename(existente->c_str(), hecho.apartado.c_str()) != 0) throw EFallo{kErrorSobreescribir};
      }
      if (::rename(p.provisional.c_str(), hecho.final_.c_str()) != 0) {
        if (!hecho.apartado.empty()) ::rename(hecho.apartado.c_str(), hecho.final_.c_str());
        throw EFallo{kErrorSobreescribir};
      }
      hechos.push_back(hecho);
    }
  } catch (...) {
    for (auto it = hechos.rbegin(); it != hechos.rend(); ++it) {
      ::unlink(it->final_.c_str());
      if (!it->apartado.empty()) ::rename(it->apartado.c_str(), it->final_.c_str());
    }
    throw;
  }
  for (const auto& [carpeta, preparacion] : preparacion_) {
    const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
      engine::SyncToDisk(fd);
      ::close(fd);
    }
  }
}

void TRestauracion::Limpiar() {
  for (const auto& [carpeta, preparacion] : preparacion_) {
    std::error_code ec;
    fs::remove_all(preparacion, ec);
  }
  preparacion_.clear();
}

bool TRestauracion::Ejecutar() {
  const bool flujo = archivo_ == kArchivoFlujo;
  if (!carpeta_.empty()) {
    carpeta_ = fs::absolute(carpeta_).lexically_normal().string();
    while (carpeta_.size() > 1 && carpeta_.back() == '/') carpeta_.pop_back();
  }
  std::error_code ec;
  if (!flujo && !fs::exists(archivo_, ec)) return false;
  if (flujo && c_.RestoreStream == nullptr) return false;
  try {
    std::unique_ptr<TLectorArchivo> lector =
        flujo ? std::make_unique<TLectorArchivo>(*c_.RestoreStream) : std::make_unique<TLectorArchivo>(archivo_);
    lector->siguiente_volumen = [this](int disco, const std::string& ruta) {
      std::error_code e;
      if (!c_.OnNeedDisk) {
        if (!fs::exists(ruta, e)) throw TErrorArchivo(kErrorLeerArchivo, "falta el volumen " + ruta);
        return true;
      }
      bool seguir = true;
      for (int intento = 0; intento < 100 && seguir; ++intento) {
        c_.OnNeedDisk(static_cast<std::uint16_t>(disco), seguir);
        if (seguir && fs::exists(ruta, e)) return true;
      }
      seguir_ = false;
      return false;
    };
    if (!carpeta_.empty() && fs::is_directory(carpeta_, ec)) Reclamar(carpeta_);
    const TCabeceraArchivo cabecera = lector->LeerCabecera();
    Entradas(*lector, cabecera.total);
    if (seguir_) Colocar();
  } catch (const EFallo& fallo) {
    c_.PonerError(fallo.codigo, fallo.detalle);
    seguir_ = false;
  } catch (const TErrorArchivo& error) {
    c_.PonerError(error.Codigo(), error.what() == TextoError(error.Codigo()) ? std::string() : error.what());
    seguir_ = false;
  } catch (const std::exception& e) {
    c_.PonerError(kErrorLeerArchivo, e.what());
    seguir_ = false;
  }
  Limpiar();
  bool fin = true;
  c_.Informar({}, 1, 1, fin);
  c_.InformarError();
  return seguir_ && c_.ErrorCode() == 0;
}

}  // namespace

bool TBackupFile::Restore(const std::string& archivo, const std::string& carpeta_destino) {
  PonerError(0);
  return TRestauracion(*this, archivo, carpeta_destino).Ejecutar();
}

}  // namespace schema::backup
