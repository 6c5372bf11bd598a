// Writing a backup archive.
//
// Format. Integers are 32-bit signed little-endian; texts are Windows-1252
// bytes without terminator.
//   Archive (first volume):
//     title length L, title (L bytes), total (sum of the sizes of the
//     collected files, plus the file list text's length with SaveFileID),
//     file count (without the file list entry), the entries, 0.
//   Entry:
//     name length N > 0, name (the full path lower-cased, or "FILE:LIST"),
//     date (packed DOS date and time, date in the high 16 bits), then one
//     segment (also for an empty file). Data that spans volumes: the segment
//     of this volume, the volume-change entry, and the next segment at the
//     start of the next volume.
//   Volume-change entry: length 12, "NEXT:DISK" and the next volume's number
//     in three digits; nothing follows in its volume. Volume n is the
//     archive's name with its extension replaced by ".nnn" (copia.002); it
//     has no header and starts with the segment.
//   Segment "EC2": "EC2" NUL, blocks, 0. A block is a length n and |n|
//     bytes: n > 0 one complete zlib stream of at most 16,384 source bytes,
//     n < 0 -n source bytes stored as they are (a block deflate cannot
//     shrink below 16,384 bytes). A file's data is its blocks in order.
//   Segment "ECS" (older archives, only read): "ECS" NUL, a count C of the
//     bytes that follow, blocks of a length m and m bytes of LZRW1/KH data
//     (lzrw1kh.h) until C is used up.
//   File list entries, named "FILE:LIST" (a reader never restores them):
//     the first entry and the last one. Each one's data is a text of lines
//     ended by CR LF:
//     - the first (the announcing list): "CRC32" (the archive ends with a
//       check list), one line "CARPETA" TAB folder per folder the masks
//       searched (stored form, as names), and with SaveFileID one line per
//       collected file: the stored name, TAB, the packed date in decimal,
//       "=", the size in decimal;
//     - the last (the check list): "CRC32", TAB, the header's total, TAB,
//       its file count, TAB, the CRC-32 of its title in eight lower-case
//       hex digits; then one line per entry before it, the announcing list
//       included: the stored name, TAB, the packed date, TAB, the size, TAB,
//       the CRC-32 of the entry's data (eight hex digits), all decimal but
//       the CRC.
//   A reader checks every entry against the check list before it puts
//   anything in place, and refuses an archive that announces the check
//   list and lacks it.
// Archives written before the file lists existed have no check list, and
// with SaveFileID only the first list without its "CRC32" and "CARPETA"
// lines; they are read as before, unchecked.
// A name is stored only when a restore can give it back: a name outside the
// code page, with a control character or a backslash, longer than 4,096
// bytes, or equal to another ignoring case, fails the backup, naming it.
// A volume takes no further block once it holds MaxSize - 16,484 bytes.
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/files/text/collation.h"
#include "schema/backup/atributo_archivo.h"
#include "schema/backup/backup_file.h"
#include "schema/backup/formato_archivo.h"
#include "engine/files/disk_sync.h"
#include "engine/files/folder_lock.h"
#include "engine/files/text/codepage.h"
#include "schema/backup/lector_archivo.h"
#include "schema/backup/rutas_restauracion.h"

namespace schema::backup {

namespace fs = std::filesystem;

namespace {

// A run's failure with its error code, and what it concerns.
struct EFallo {
  int codigo;
  std::string detalle = {};
};

struct TRecogido {
  std::string real;      // the path opened (UTF-8)
  std::string guardado;  // the stored name
  std::int64_t tamano = 0;
  std::uint32_t fecha = 0;
};

int NivelZlib(TCompressionLevel nivel) {
  switch (nivel) {
    case TCompressionLevel::clFastest:
      return 1;
    case TCompressionLevel::clNone:
      return 0;
    case TCompressionLevel::clDefault:
      return Z_DEFAULT_COMPRESSION;
    case TCompressionLevel::clMax:
      return 9;
  }
  return 1;
}

// Collects the files of the masks in order (see TBackupFile::Backup).
class TRecolector {
 public:
  TRecolector(TBackupFile& copia, std::string archivo, bool incremental)
      : copia_(copia), archivo_(std::move(archivo)), incremental_(incremental) {}

  void Mascara(std::string mascara) {
    bool recursiva = false;
    std::string minus = mascara;
    for (char& c : minus) c = engine::LowerCaseChar(c);
    if (const std::size_t s = minus.rfind("/s"); s != std::string::npos && s + 2 == minus.size()) {
      recursiva = true;
      mascara = mascara.substr(0, s);
    }
    while (!mascara.empty() && (mascara.back() == ' ' || mascara.back() == '\t')) mascara.pop_back();
    while (!mascara.empty() && (mascara.front() == ' ' || mascara.front() == '\t')) mascara.erase(0, 1);
    if (mascara.empty()) return;
    const fs::path ruta = fs::absolute(mascara).lexically_normal();
    const std::string nombre = ruta.filename().string();
    std::string carpeta = ruta.parent_path().string();
    const auto guardada = NombreGuardado(carpeta);
    if (!guardada) throw EFallo{kErrorLeerFichero, "nombre fuera de la página de códigos: " + EscaparNombre(carpeta)};
    if (std::find(carpetas.begin(), carpetas.end(), *guardada) == carpetas.end()) carpetas.push_back(*guardada);
    Reclamar(carpeta);
    Recorrer(ruta.parent_path(), nombre.empty() || nombre == "*.*" ? std::string("*") : nombre, recursiva);
  }

  std::vector<TRecogido> ficheros;
  // The folders the masks searched (stored form).
  std::vector<std::string> carpetas;

 private:
  void Recorrer(const fs::path& carpeta, const std::string& patron, bool recursiva) {
    std::error_code ec;
    std::vector<fs::directory_entry> entradas;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) entradas.push_back(*it);
    std::sort(entradas.begin(), entradas.end());
    for (const fs::directory_entry& entrada : entradas) {
      const std::string nombre = entrada.path().filename().string();
      if (::fnmatch(patron.c_str(), nombre.c_str(), FNM_CASEFOLD) != 0) continue;
      std::error_code tipo;
      if (entrada.is_directory(tipo)) {
        if (recursiva && !entrada.is_symlink(tipo)) Recorrer(entrada.path(), patron, true);
        continue;
      }
      // The claim of a served folder is not data (folder_lock.h).
      if (!entrada.is_regular_file(tipo) || engine::SameTextNoCase(nombre, engine::kFolderLockFile)) continue;
      const std::string real = entrada.path().lexically_normal().string();
      if (real == archivo_ || vistos_.count(real) != 0) continue;
      const auto guardado = NombreGuardado(real);
      // A name outside the code page, one a restore would refuse or change,
      // or two files whose names differ only in letter case (the archive
      // could not tell them apart).
      if (!guardado) {
        Omitir(real, "nombre fuera de la página de códigos");
        continue;
      }
      const std::string texto = engine::AnsiToUtf8(*guardado);
      if (guardado->size() > static_cast<std::size_t>(kMaxNombre) || RutaDestino(texto, {}, false) != texto) {
        Omitir(real, "nombre que no se puede restaurar");
        continue;
      }
      if (const auto otro = guardados_.find(*guardado); otro != guardados_.end()) {
        Omitir(real, "solo difiere en mayúsculas de " + EscaparNombre(otro->second));
        continue;
      }
      if (incremental_ && !MarcadoParaCopia(real)) continue;
      vistos_.insert(real);
      guardados_.emplace(*guardado, real);
      ficheros.push_back({real, *guardado, 0, 0});
    }
  }

  // Holds the claim of `carpeta` for the run; a folder a server serves is
  // refused (a folder that cannot take the claim file is read unclaimed).
  void Reclamar(const std::string& carpeta) {
    if (reclamadas_.count(carpeta) != 0) return;
    auto claim = std::make_unique<engine::TFolderLock>();
    std::string error;
    if (claim->Acquire(carpeta, error) == engine::TFolderLock::TResult::kHeld) {
      // Its server holds every write while this copy reads.
      if (copia_.ServerWritesHeld) return;
      throw EFallo{kErrorLeerFichero, "carpeta en uso por un servidor: " + EscaparNombre(carpeta)};
    }
    reclamadas_.emplace(carpeta, std::move(claim));
  }

  // Leaves a file out, saying why.
  void Omitir(const std::string& real, const std::string& por_que) {
    copia_.Omitir(EscaparNombre(real) + ": " + por_que);
  }

  TBackupFile& copia_;
  std::string archivo_;
  bool incremental_;
  std::map<std::string, std::unique_ptr<engine::TFolderLock>> reclamadas_;
  std::set<std::string> vistos_;
  std::map<std::string, std::string> guardados_;  // stored name -> path
};

// One archive volume being written, by file descriptor (flushed and its
// close checked) or into the caller's stream.
class TSalida {
 public:
  explicit TSalida(std::ostream* flujo) : flujo_(flujo) {}
  explicit TSalida(const std::string& ruta) : ruta_(ruta) {
    fd_ = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) throw EFallo{kErrorEscribirArchivo};
  }
  ~TSalida() {
    if (fd_ >= 0) ::close(fd_);
  }
  TSalida(const TSalida&) = delete;
  TSalida& operator=(const TSalida&) = delete;

  void Escribir(const void* datos, std::size_t cantidad) {
    const char* p = static_cast<const char*>(datos);
    if (flujo_ != nullptr) {
      flujo_->write(p, static_cast<std::streamsize>(cantidad));
      if (!*flujo_) throw EFallo{kErrorEscribirArchivo};
    } else {
      for (std::size_t hecho = 0; hecho < cantidad;) {
        const ssize_t n = ::write(fd_, p + hecho, cantidad - hecho);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw EFallo{kErrorEscribirArchivo};
        hecho += static_cast<std::size_t>(n);
      }
    }
    tamano_ += static_cast<std::int64_t>(cantidad);
  }
  void Entero(std::int32_t valor) {
    const std::uint32_t v = static_cast<std::uint32_t>(valor);
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    Escribir(b, 4);
  }
  void Texto(const std::string& texto) {
    Entero(static_cast<std::int32_t>(texto.size()));
    Escribir(texto.data(), texto.size());
  }
  std::int64_t Tamano() const { return tamano_; }
  // Closed, the close checked (the run flushes every volume at once).
  void Cerrar() {
    if (flujo_ != nullptr) {
      flujo_->flush();
      if (!*flujo_) throw EFallo{kErrorEscribirArchivo};
      return;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw EFallo{kErrorEscribirArchivo};
  }

 private:
  std::ostream* flujo_ = nullptr;
  std::string ruta_;
  int fd_ = -1;
  std::int64_t tamano_ = 0;
};

class TEscritura {
 public:
  TEscritura(TBackupFile& componente, std::string archivo) : c_(componente), archivo_(std::move(archivo)) {}
  ~TEscritura() { Limpiar(); }

  bool Ejecutar(const std::vector<std::string>& mascaras);

 private:
  void Escribir(std::vector<TRecogido>& ficheros, const std::string& lista);
  // One entry: its name and date, its segments, and its check line.
  void Entrada(const std::string& guardado, std::uint32_t fecha, std::istream& entrada, const std::string& nombre,
               std::int64_t tamano);
  void Segmentos(std::istream* entrada, const std::string& nombre, std::int64_t tamano);
  bool Bloque(std::istream& entrada, std::int64_t& resto, const std::string& nombre);
  void NuevoVolumen();
  void Verificar(const std::vector<std::int64_t>& tamanos);
  void Limpiar();

  TBackupFile& c_;
  std::string archivo_;  // absolute, or ":STREAM"
  std::string temporal_;  // the first volume's name while it is written
  std::vector<std::string> volumenes_;  // written, by number - 1
  std::unique_ptr<TSalida> salida_;
  std::int64_t total_ = 0;
  std::int64_t hechos_ = 0;
  unsigned long crc_ = 0;  // of the current entry's data
  std::string comprobacion_;  // the check lines of the entries written
  bool seguir_ = true;
  bool colocado_ = false;
};

bool TEscritura::Bloque(std::istream& entrada, std::int64_t& resto, const std::string& nombre) {
  std::vector<std::uint8_t> fuente(static_cast<std::size_t>(std::min<std::int64_t>(resto, kBloque)));
  entrada.read(reinterpret_cast<char*>(fuente.data()), static_cast<std::streamsize>(fuente.size()));
  if (static_cast<std::size_t>(entrada.gcount()) != fuente.size()) throw EFallo{kErrorLeerFichero};
  resto -= static_cast<std::int64_t>(fuente.size());
  crc_ = crc32(crc_, fuente.data(), static_cast<uInt>(fuente.size()));
  std::vector<std::uint8_t> comprimido(kBloque);
  z_stream z{};
  if (deflateInit(&z, NivelZlib(c_.CompressionLevel)) != Z_OK) throw EFallo{kErrorCompresion};
  z.next_in = fuente.data();
  z.avail_in = static_cast<uInt>(fuente.size());
  z.next_out = comprimido.data();
  z.avail_out = static_cast<uInt>(comprimido.size());
  const int r = deflate(&z, Z_FINISH);
  const std::size_t longitud = comprimido.size() - z.avail_out;
  deflateEnd(&z);
  if (r == Z_STREAM_END) {
    salida_->Entero(static_cast<std::int32_t>(longitud));
    salida_->Escribir(comprimido.data(), longitud);
  } else if (r == Z_OK || r == Z_BUF_ERROR) {
    salida_->Entero(-static_cast<std::int32_t>(fuente.size()));
    salida_->Escribir(fuente.data(), fuente.size());
  } else {
    throw EFallo{kErrorCompresion};
  }
  hechos_ += static_cast<std::int64_t>(fuente.size());
  c_.Informar(nombre, hechos_, total_, seguir_);
  return seguir_;
}

void TEscritura::NuevoVolumen() {
  const int numero = static_cast<int>(volumenes_.size()) + 1;
  if (numero > 999) throw EFallo{kErrorEscribirArchivo};
  char texto[32];
  std::snprintf(texto, sizeof texto, "NEXT:DISK%03d", numero);
  salida_->Texto(texto);
  salida_->Cerrar();
  if (c_.OnNeedDisk) {
    c_.OnNeedDisk(static_cast<std::uint16_t>(numero), seguir_);
    if (!seguir_) return;
  }
  const std::string ruta = NombreVolumen(temporal_, numero);
  volumenes_.push_back(ruta);
  salida_ = std::make_unique<TSalida>(ruta);
}

void TEscritura::Segmentos(std::istream* entrada, const std::string& nombre, std::int64_t tamano) {
  std::int64_t resto = tamano;
  for (;;) {
    salida_->Escribir("EC2", 4);
    // A caller's stream is one volume whatever MaxSize says.
    const bool sin_limite = c_.MaxSize == 0 || temporal_.empty();
    while (resto > 0 && seguir_ && (sin_limite || salida_->Tamano() < c_.MaxSize - kMargenVolumen)) {
      Bloque(*entrada, resto, nombre);
    }
    salida_->Entero(0);
    if (resto == 0 || !seguir_) return;
    NuevoVolumen();
    if (!seguir_) return;
  }
}

void TEscritura::Entrada(const std::string& guardado, std::uint32_t fecha, std::istream& entrada,
                         const std::string& nombre, std::int64_t tamano) {
  salida_->Texto(guardado);
  salida_->Entero(static_cast<std::int32_t>(fecha));
  crc_ = crc32(0L, Z_NULL, 0);
  Segmentos(&entrada, nombre, tamano);
  comprobacion_ += LineaComprobacion(guardado, fecha, tamano, static_cast<std::uint32_t>(crc_));
}

void TEscritura::Escribir(std::vector<TRecogido>& ficheros, const std::string& lista) {
  const auto total = static_cast<std::int32_t>(std::min<std::int64_t>(total_, INT32_MAX));
  const auto cuenta = static_cast<std::int32_t>(ficheros.size());
  salida_->Texto(c_.BackupTitle);
  salida_->Entero(total);
  salida_->Entero(cuenta);
  std::vector<std::int64_t> tamanos;
  const std::uint32_t ahora = FechaDos(std::time(nullptr));
  {
    std::istringstream texto(lista);
    Entrada(std::string(kListaFicheros), ahora, texto, std::string(kListaFicheros),
            static_cast<std::int64_t>(lista.size()));
    tamanos.push_back(static_cast<std::int64_t>(lista.size()));
  }
  for (const TRecogido& fichero : ficheros) {
    if (!seguir_) break;
    std::ifstream entrada(fichero.real, std::ios::binary);
    struct stat info {};
    // A file gone or changed in size since it was counted cannot be stored
    // whole.
    if (!entrada || ::stat(fichero.real.c_str(), &info) != 0 || info.st_size != fichero.tamano) {
      throw EFallo{kErrorLeerFichero, "fichero cambiado durante la copia: " + EscaparNombre(fichero.real)};
    }
    Entrada(fichero.guardado, FechaDos(info.st_mtim.tv_sec), entrada, fichero.real, fichero.tamano);
    tamanos.push_back(fichero.tamano);
  }
  if (!seguir_) return;
  const std::string comprobacion = CabeceraComprobacion(c_.BackupTitle, total, cuenta) + comprobacion_;
  std::istringstream texto(comprobacion);
  Entrada(std::string(kListaFicheros), ahora, texto, std::string(kListaFicheros),
          static_cast<std::int64_t>(comprobacion.size()));
  tamanos.push_back(static_cast<std::int64_t>(comprobacion.size()));
  if (!seguir_) return;
  salida_->Entero(0);
  salida_->Cerrar();
  salida_.reset();
  if (!temporal_.empty()) Verificar(tamanos);
}

// Reads the written volumes back: every block decodes and every entry has
// the size written.
void TEscritura::Verificar(const std::vector<std::int64_t>& tamanos) {
  try {
    TLectorArchivo lector(temporal_);
    lector.LeerCabecera();
    std::string nombre;
    std::uint32_t fecha = 0;
    std::size_t i = 0;
    while (lector.SiguienteEntrada(nombre, fecha)) {
      std::int64_t leidos = 0;
      lector.LeerDatos([&](std::span<const std::uint8_t> datos) { leidos += static_cast<std::int64_t>(datos.size()); });
      if (i >= tamanos.size() || leidos != tamanos[i]) throw EFallo{kErrorEscribirArchivo};
      ++i;
    }
    if (i != tamanos.size()) throw EFallo{kErrorEscribirArchivo};
  } catch (const TErrorArchivo&) {
    throw EFallo{kErrorEscribirArchivo};
  }
}

void TEscritura::Limpiar() {
  if (colocado_) return;
  salida_.reset();
  for (const std::string& ruta : volumenes_) ::unlink(ruta.c_str());
}

bool TEscritura::Ejecutar(const std::vector<std::string>& mascaras) {
  const bool flujo = archivo_ == kArchivoFlujo;
  if (!flujo) archivo_ = fs::absolute(archivo_).lexically_normal().string();
  c_.Informar({}, 0, 1, seguir_);
  try {
    if (c_.MaxSize < 0 || (c_.MaxSize > 0 && c_.MaxSize <= kMargenVolumen)) throw EFallo{kErrorEscribirArchivo};
    if (flujo && c_.BackupStream == nullptr) throw EFallo{kErrorEscribirArchivo};
    TRecolector recolector(c_, flujo ? std::string() : archivo_, c_.BackupMode() == TBackupMode::bmIncremental);
    for (const std::string& mascara : mascaras) recolector.Mascara(mascara);
    std::vector<TRecogido>& ficheros = recolector.ficheros;
    std::string lista = std::string(kMarcaComprobacion) + "\r\n";
    for (const std::string& carpeta : recolector.carpetas) lista += std::string(kMarcaCarpeta) + "\t" + carpeta + "\r\n";
    for (TRecogido& fichero : ficheros) {
      struct stat info {};
      if (::stat(fichero.real.c_str(), &info) != 0) throw EFallo{kErrorLeerFichero, EscaparNombre(fichero.real)};
      if (info.st_size > INT32_MAX) throw EFallo{kErrorLeerFichero, "fichero de 2 GB o más: " + EscaparNombre(fichero.real)};
      fichero.tamano = info.st_size;
      fichero.fecha = FechaDos(info.st_mtim.tv_sec);
      total_ += fichero.tamano;
      if (c_.SaveFileID) {
        lista += fichero.guardado + "\t" + std::to_string(fichero.fecha) + "=" + std::to_string(fichero.tamano) + "\r\n";
      }
    }
    total_ += static_cast<std::int64_t>(lista.size());
    if (flujo) {
      salida_ = std::make_unique<TSalida>(c_.BackupStream);
    } else {
      // Written beside the final name, put in place only when whole.
      const fs::path final_ = archivo_;
      temporal_ = (final_.parent_path() / (".~" + final_.stem().string() + "-" + std::to_string(::getpid()) +
                                           final_.extension().string()))
                      .string();
      volumenes_.push_back(temporal_);
      salida_ = std::make_unique<TSalida>(temporal_);
    }
    Escribir(ficheros, lista);
    if (seguir_ && !flujo) {
      // Every volume on disk before any takes its final name.
      const int carpeta = ::open(fs::path(temporal_).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      const bool sincronizado = carpeta >= 0 && engine::SyncFileSystemToDisk(carpeta) == 0;
      if (carpeta >= 0) ::close(carpeta);
      if (!sincronizado) throw EFallo{kErrorEscribirArchivo};
      for (std::size_t i = volumenes_.size(); i-- > 0;) {
        const std::string destino = i == 0 ? archivo_ : NombreVolumen(archivo_, static_cast<int>(i) + 1);
        if (::rename(volumenes_[i].c_str(), destino.c_str()) != 0) throw EFallo{kErrorEscribirArchivo};
        if (i == 0) colocado_ = true;
      }
    }
    if (seguir_ && c_.SetArchiveFlag) {
      for (const TRecogido& fichero : ficheros) QuitarMarcaCopia(fichero.real);
    }
  } catch (const EFallo& fallo) {
    c_.PonerError(fallo.codigo, fallo.detalle);
    seguir_ = false;
  } catch (const std::exception& e) {
    c_.PonerError(kErrorEscribirArchivo, e.what());
    seguir_ = false;
  }
  Limpiar();
  bool fin = true;
  c_.Informar({}, 1, 1, fin);
  c_.InformarError();
  return seguir_ && c_.ErrorCode() == 0;
}

}  // namespace

bool TBackupFile::Backup(const std::vector<std::string>& mascaras, const std::string& archivo) {
  PonerError(0);
  return TEscritura(*this, archivo).Ejecutar(mascaras);
}

}  // namespace schema::backup
