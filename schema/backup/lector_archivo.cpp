/*
 * Reads a backup archive front to back, from a file with its further volumes or from a caller's
 * stream, and hands out each entry's decoded data. The order of calls is fixed: LeerCabecera once,
 * then SiguienteEntrada and LeerDatos in turn, as each starts where the other left the stream. To
 * learn whether an entry goes on in another volume, LeerDatos must read into what follows, and
 * keeps what it read for the next SiguienteEntrada. Meanwhile a check list is built from the
 * decoded entries and compared with the archive's own when that comes by. Damage is reported by
 * throwing TErrorArchivo.
 */
#include "schema/backup/lector_archivo.h"

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "schema/backup/formato_archivo.h"
#include "schema/backup/lzrw1kh.h"

namespace schema::backup {

namespace {

// The longest file list a reader keeps.
constexpr std::size_t kMaxLista = 64u << 20;

[[noreturn]] void Corrupto(const std::string& detalle) {
  throw TErrorArchivo(kErrorLeerArchivo, "archivo dañado: " + detalle);
}

// One zlib stream that must end exactly at the end of its bytes and give at
// most one block.
std::vector<std::uint8_t> Inflar(std::span<const std::uint8_t> entrada) {
  // The output is one block long, so a stream that would give more cannot reach Z_STREAM_END and
  // is refused below instead of growing the buffer.
  std::vector<std::uint8_t> salida(kBloque);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw TErrorArchivo(kErrorCompresion, "zlib");
  z.next_in = const_cast<Bytef*>(entrada.data());
  z.avail_in = static_cast<uInt>(entrada.size());
  z.next_out = salida.data();
  z.avail_out = static_cast<uInt>(salida.size());
  const int r = inflate(&z, Z_FINISH);
  const std::size_t producidos = salida.size() - z.avail_out;
  // Bytes left over after the stream's end also count as damage, so this is saved for the test
  // after inflateEnd.
  const uInt sobrantes = z.avail_in;
  inflateEnd(&z);
  if (r != Z_STREAM_END || sobrantes != 0) Corrupto("bloque comprimido no válido");
  salida.resize(producidos);
  return salida;
}

}  // namespace

// The path is kept because the names of later volumes are derived from it.
TLectorArchivo::TLectorArchivo(const std::string& archivo) : archivo_(archivo) {
  propio_ = std::make_unique<std::ifstream>(archivo, std::ios::binary);
  if (!*propio_) throw TErrorArchivo(kErrorLeerArchivo, "no se puede abrir " + archivo);
  flujo_ = propio_.get();
}

// The stream is borrowed and must outlive the reader. With no path to derive volume names from, a
// volume change in such an archive is refused.
TLectorArchivo::TLectorArchivo(std::istream& flujo) : flujo_(&flujo) {}

void TLectorArchivo::LeerBytes(std::uint8_t* destino, std::size_t cantidad) {
  flujo_->read(reinterpret_cast<char*>(destino), static_cast<std::streamsize>(cantidad));
  if (static_cast<std::size_t>(flujo_->gcount()) != cantidad) Corrupto("archivo incompleto");
}

// Little-endian, whatever the machine: 10 27 00 00 is 10000. The bytes are joined unsigned so that
// the top one can reach the sign bit, and FF FF FF FF comes out as -1.
std::int32_t TLectorArchivo::LeerEntero() {
  std::uint8_t b[4];
  LeerBytes(b, 4);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                   (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
}

std::string TLectorArchivo::LeerTexto(std::int32_t longitud) {
  // Checked before the string is allocated, so a damaged length cannot ask for gigabytes.
  if (longitud < 0 || longitud > kMaxNombre) Corrupto("longitud de texto " + std::to_string(longitud));
  std::string texto(static_cast<std::size_t>(longitud), '\0');
  if (longitud > 0) LeerBytes(reinterpret_cast<std::uint8_t*>(texto.data()), texto.size());
  return texto;
}

TCabeceraArchivo TLectorArchivo::LeerCabecera() {
  TCabeceraArchivo cabecera;
  cabecera.titulo = LeerTexto(LeerEntero());
  cabecera.total = LeerEntero();
  cabecera.ficheros = LeerEntero();
  // Kept for the check list, whose first line covers the title and both numbers.
  cabecera_ = cabecera;
  return cabecera;
}

// Returns false at the closing 0. An archive whose first list announced checksums must have shown
// its check list by then, so one that ends without it is refused.
bool TLectorArchivo::SiguienteEntrada(std::string& nombre, std::uint32_t& fecha) {
  if (hay_nombre_pendiente_) {
    hay_nombre_pendiente_ = false;
    nombre = std::move(nombre_pendiente_);
    // A name handed back by CambioDeVolumen has its date still unread in the stream.
    fecha = static_cast<std::uint32_t>(LeerEntero());
  } else if (!SiguienteNombre(nombre, fecha)) {
    if (anunciado_ && !comprobado_) Corrupto("falta la lista de comprobación");
    return false;
  }
  // The check list must be the last entry, since nothing after it would be covered.
  if (comprobado_) Corrupto("entrada tras la lista de comprobación");
  nombre_ = nombre;
  fecha_ = fecha;
  ++entradas_;
  return true;
}

bool TLectorArchivo::SiguienteNombre(std::string& nombre, std::uint32_t& fecha) {
  std::int32_t longitud = 0;
  if (hay_pendiente_) {
    // This length was already taken from the stream when the previous entry's data ended.
    longitud = pendiente_;
    hay_pendiente_ = false;
  } else {
    longitud = LeerEntero();
  }
  // A negative length is passed over: the next four bytes are the length.
  // The archive is finite, so this ends.
  while (longitud < 0) longitud = LeerEntero();
  if (longitud == 0) return false;
  nombre = LeerTexto(longitud);
  // A volume change belongs between two segments of one file, where CambioDeVolumen takes it; met
  // here, it has no file to continue.
  if (nombre.rfind(kCambioDisco, 0) == 0) Corrupto("cambio de volumen fuera de un fichero");
  fecha = static_cast<std::uint32_t>(LeerEntero());
  return true;
}

// Returns the kinds of segment met. It must be called even for an entry that is not wanted: with a
// null sink the data is still decoded and counted, which moves the stream on and keeps the check
// list complete.
std::set<std::string> TLectorArchivo::LeerDatos(const TSumidero& sumidero) {
  std::set<std::string> clases;
  const bool es_lista = nombre_ == kListaFicheros;
  std::string lista;
  auto crc = crc32(0L, Z_NULL, 0);
  std::int64_t tamano = 0;
  // Size and checksum are taken over decoded bytes, so they do not depend on how a block was
  // packed. The text itself is kept just for a file list.
  const TSumidero contado = [&](std::span<const std::uint8_t> datos) {
    crc = crc32(crc, datos.data(), static_cast<uInt>(datos.size()));
    tamano += static_cast<std::int64_t>(datos.size());
    if (es_lista) {
      if (lista.size() + datos.size() > kMaxLista) Corrupto("lista de ficheros demasiado larga");
      lista.append(reinterpret_cast<const char*>(datos.data()), datos.size());
    }
    if (sumidero) sumidero(datos);
  };
  // One pass for each volume the file is spread over; size and checksum run on across them.
  do {
    LeerSegmento(contado, clases);
  } while (!cancelado_ && CambioDeVolumen());
  // A cancelled entry is incomplete, and its line would not match the check list.
  if (!cancelado_) CerrarEntrada(static_cast<std::uint32_t>(crc), tamano, lista);
  return clases;
}

void TLectorArchivo::CerrarEntrada(std::uint32_t crc, std::int64_t tamano, const std::string& lista) {
  const std::string anuncio = std::string(kMarcaComprobacion) + "\r\n";
  const std::string comprobacion = std::string(kMarcaComprobacion) + "\t";
  // A tab after the mark means the check list, a line end the announcement. The check list returns
  // before adding a line, as it cannot contain its own checksum; the announcing list gets a line
  // like other entries.
  if (nombre_ == kListaFicheros && lista.rfind(comprobacion, 0) == 0) {
    Comprobar(lista);
    comprobado_ = true;
    return;
  }
  if (entradas_ == 1 && nombre_ == kListaFicheros && lista.rfind(anuncio, 0) == 0) anunciado_ = true;
  esperado_ += LineaComprobacion(nombre_, fecha_, tamano, crc);
}

void TLectorArchivo::Comprobar(const std::string& lista) const {
  const std::string esperado = CabeceraComprobacion(cabecera_.titulo, cabecera_.total, cabecera_.ficheros) + esperado_;
  if (lista == esperado) return;
  // The first line that differs names what is damaged.
  std::size_t inicio = 0;
  while (inicio < esperado.size()) {
    const std::size_t fin = esperado.find('\n', inicio);
    const std::size_t largo = fin - inicio + 1;
    // The lines before this one matched, so the offset lies within both texts; a list cut short
    // simply compares as different.
    if (esperado.compare(inicio, largo, lista, inicio, largo) != 0) break;
    inicio = fin + 1;
  }
  if (inicio == 0) Corrupto("la cabecera no coincide con su suma de comprobación");
  // All the expected lines are there, so the stored list has something more after them.
  if (inicio >= esperado.size()) Corrupto("la lista de comprobación no coincide con las entradas");
  std::string nombre = esperado.substr(inicio, esperado.find('\n', inicio) - inicio);
  // Drops checksum, size and date from the right, because the name itself may contain a tab:
  // "a.txt", 123, 45 and 0000abcd leave "a.txt".
  for (int campo = 0; campo < 3; ++campo) nombre.erase(nombre.rfind('\t'));
  Corrupto(EscaparGuardado(nombre) + " no coincide con su suma de comprobación");
}

void TLectorArchivo::LeerSegmento(const TSumidero& sumidero, std::set<std::string>& clases) {
  std::uint8_t magia[4];
  LeerBytes(magia, 4);
  // Four bytes are compared, so the NUL that ends the literal is part of the mark.
  if (std::memcmp(magia, "EC2", 4) == 0) {
    clases.insert("EC2");
    LeerSegmentoEc2(sumidero);
  } else if (std::memcmp(magia, "ECS", 4) == 0) {
    clases.insert("ECS");
    LeerSegmentoEcs(sumidero);
  } else {
    throw TErrorArchivo(kErrorTipoArchivo, TextoError(kErrorTipoArchivo));
  }
}

// The sign of a block's length tells its form: 500 is followed by 500 bytes of zlib data, -500 by
// 500 bytes stored as they are, and 0 ends the segment.
void TLectorArchivo::LeerSegmentoEc2(const TSumidero& sumidero) {
  std::vector<std::uint8_t> bloque;
  for (;;) {
    const std::int32_t n = LeerEntero();
    if (n == 0) return;
    // This also keeps the negation below in range.
    if (n < -kBloque || n > kBloque) Corrupto("bloque de " + std::to_string(n) + " bytes");
    bloque.resize(static_cast<std::size_t>(n < 0 ? -n : n));
    LeerBytes(bloque.data(), bloque.size());
    if (n > 0) {
      const std::vector<std::uint8_t> datos = Inflar(bloque);
      if (sumidero) sumidero(datos);
    } else if (sumidero) {
      sumidero(bloque);
    }
    if (tras_bloque) tras_bloque();
    // Leaves the stream in the middle of the segment, so nothing more can be read from it sensibly
    // after a cancel.
    if (cancelado_) return;
  }
}

// This form has no closing 0: the leading total counts every block with its four length bytes. A
// total of 104 holds one block of 100, and 104 - (100 + 4) = 0 ends the loop.
void TLectorArchivo::LeerSegmentoEcs(const TSumidero& sumidero) {
  std::int32_t resto = LeerEntero();
  if (resto < 0) Corrupto("segmento antiguo de longitud negativa");
  std::vector<std::uint8_t> bloque;
  while (resto > 0) {
    const std::int32_t m = LeerEntero();
    // A block may not reach past the total; the upper limit is tested first, so m + 4 cannot
    // overflow.
    if (m < 1 || m > static_cast<std::int32_t>(kMaxLzrwBlock) || m + 4 > resto) {
      Corrupto("bloque antiguo de " + std::to_string(m) + " bytes");
    }
    bloque.resize(static_cast<std::size_t>(m));
    LeerBytes(bloque.data(), bloque.size());
    const auto datos = LZRW1KHDecompress(bloque);
    if (!datos) Corrupto("bloque antiguo no válido");
    if (sumidero) sumidero(*datos);
    resto -= m + 4;
    if (tras_bloque) tras_bloque();
    if (cancelado_) return;
  }
}

bool TLectorArchivo::CambioDeVolumen() {
  const std::int32_t longitud = LeerEntero();
  if (longitud != static_cast<std::int32_t>(kCambioDisco.size() + 3)) {
    // An ordinary length belongs to the next entry, or is the closing 0, and waits for
    // SiguienteNombre.
    pendiente_ = longitud;
    hay_pendiente_ = true;
    return false;
  }
  // Twelve bytes: a volume change, or an entry whose name has twelve bytes.
  std::string nombre = LeerTexto(longitud);
  if (nombre.rfind(kCambioDisco, 0) != 0) {
    // The next entry, whose name has twelve bytes: handed back whole.
    nombre_pendiente_ = std::move(nombre);
    hay_nombre_pendiente_ = true;
    return false;
  }
  int disco = 0;
  for (std::size_t i = kCambioDisco.size(); i < nombre.size(); ++i) {
    if (nombre[i] < '0' || nombre[i] > '9') Corrupto("número de volumen " + nombre);
    disco = disco * 10 + (nombre[i] - '0');
  }
  // Volumes must follow one another without a gap: after volume 2, "NEXT:DISK003" is accepted and
  // "NEXT:DISK004" is not.
  if (disco != volumen_ + 1 || archivo_.empty()) Corrupto("volumen " + std::to_string(disco) + " fuera de orden");
  const std::string ruta = NombreVolumen(archivo_, disco);
  // The callback may wait for the volume to appear; a refusal counts as a cancel, not as damage.
  if (siguiente_volumen && !siguiente_volumen(disco, ruta)) {
    cancelado_ = true;
    return false;
  }
  auto siguiente = std::make_unique<std::ifstream>(ruta, std::ios::binary);
  if (!*siguiente) throw TErrorArchivo(kErrorLeerArchivo, "falta el volumen " + ruta);
  // The old stream is replaced once the new one is open. The new volume continues directly with a
  // segment's mark, without a header or a repeated name.
  propio_ = std::move(siguiente);
  flujo_ = propio_.get();
  volumen_ = disco;
  return true;
}

}  // namespace schema::backup
