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
// staging folders.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "engine/files/text/codepage.h"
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
  void ComprobarLista(const std::string& lista) const;
  void Colocar();
  void Limpiar();

  TBackupFile& c_;
  std::string archivo_;
  std::string carpeta_;
  std::vector<TPreparado> preparados_;
  std::map<std::string, std::string> preparacion_;  // target folder -> staging folder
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

std::string TRestauracion::Preparacion(const std::string& carpeta) {
  if (const auto it = preparacion_.find(carpeta); it != preparacion_.end()) return it->second;
  std::string plantilla = carpeta + "/.restaurando-XXXXXX";
  if (::mkdtemp(plantilla.data()) == nullptr) throw EFallo{kErrorSobreescribir};
  preparacion_[carpeta] = plantilla;
  return plantilla;
}

void TRestauracion::Entradas(TLectorArchivo& lector, std::int64_t total) {
  std::string lista;
  bool con_lista = false;
  std::string guardado;
  std::uint32_t fecha = 0;
  while (seguir_ && lector.SiguienteEntrada(guardado, fecha)) {
    if (guardado == kListaFicheros) {
      con_lista = true;
      lector.LeerDatos([&](std::span<const std::uint8_t> datos) {
        if (lista.size() + datos.size() > (64u << 20)) throw EFallo{kErrorLeerArchivo};
        lista.append(reinterpret_cast<const char*>(datos.data()), datos.size());
      });
      continue;
    }
    const std::string nombre = engine::AnsiToUtf8(guardado);
    const auto relativa = RutaDestino(nombre, carpeta_, c_.RestoreFullPath);
    if (!relativa) throw EFallo{kErrorLeerFichero};
    std::string destino = carpeta_.empty() ? *relativa : carpeta_ + "/" + *relativa;
    bool restaurar = Decidir(destino, fecha);
    if (c_.OnRestoreFile) {
      const std::string antes = destino;
      c_.OnRestoreFile(destino, static_cast<std::int32_t>(fecha), restaurar);
      if (restaurar && destino != antes) {
        destino = fs::absolute(destino).lexically_normal().string();
        if (!carpeta_.empty() && !DentroDeCarpeta(destino, carpeta_)) throw EFallo{kErrorLeerFichero};
      }
    }
    if (!restaurar) {
      lector.LeerDatos(nullptr);
      continue;
    }
    // Inside the target folder, or (stored paths) through no symbolic link:
    // before any folder is created on the way, and again once it exists.
    const auto permitida = [&] { return carpeta_.empty() ? RutaSinEnlaces(destino) : DentroDeCarpeta(destino, carpeta_); };
    if (!permitida()) throw EFallo{kErrorSobreescribir};
    const fs::path ruta(destino);
    const std::string carpeta = ruta.parent_path().string();
    std::error_code ec;
    fs::create_directories(carpeta, ec);
    if (ec || !fs::is_directory(carpeta, ec)) throw EFallo{kErrorSobreescribir};
    if (!permitida()) throw EFallo{kErrorSobreescribir};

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
  if (seguir_ && con_lista) ComprobarLista(lista);
}

// Each restored file has the size its line of the file list gives.
void TRestauracion::ComprobarLista(const std::string& lista) const {
  std::map<std::string, std::int64_t> tamanos;
  std::istringstream lineas(lista);
  std::string linea;
  while (std::getline(lineas, linea)) {
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    const std::size_t tab = linea.rfind('\t');
    const std::size_t igual = linea.rfind('=');
    if (tab == std::string::npos || igual == std::string::npos || igual < tab) throw EFallo{kErrorLeerArchivo};
    tamanos[linea.substr(0, tab)] = std::atoll(linea.c_str() + igual + 1);
  }
  for (const TPreparado& p : preparados_) {
    const auto it = tamanos.find(p.guardado);
    if (it != tamanos.end() && it->second != p.tamano) throw EFallo{kErrorLeerArchivo};
  }
}

void TRestauracion::Colocar() {
  // Every staged file on disk before any takes its place.
  for (const auto& [carpeta, preparacion] : preparacion_) {
    const int fd = ::open(preparacion.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool sincronizado = fd >= 0 && ::syncfs(fd) == 0;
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
      ::fsync(fd);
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
    const TCabeceraArchivo cabecera = lector->LeerCabecera();
    Entradas(*lector, cabecera.total);
    if (seguir_) Colocar();
  } catch (const EFallo& fallo) {
    c_.PonerError(fallo.codigo);
    seguir_ = false;
  } catch (const TErrorArchivo& error) {
    c_.PonerError(error.Codigo());
    seguir_ = false;
  } catch (const std::exception&) {
    c_.PonerError(kErrorLeerArchivo);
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
  error_ = 0;
  return TRestauracion(*this, archivo, carpeta_destino).Ejecutar();
}

}  // namespace schema::backup
