/*
 * Converts dates, names, error codes and checksums of a backup archive between their in-memory
 * form and the exact bits or text the archive and its messages use. The functions share no state
 * and can be called in any order; the two date functions also depend on the process's local time
 * zone. The reader builds the check list again with the two functions for its lines and compares
 * it byte for byte with the stored one, so changing a separator, a digit count or the letter case
 * there makes it reject existing archives with checksums.
 */
#include "schema/backup/formato_archivo.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>

#include "engine/files/text/codepage.h"
#include "engine/files/text/collation.h"

namespace schema::backup {

// A code without a text, 0 included, gives an empty string. The restore compares an exception's
// message with this text, so that the general sentence is not passed on a second time as detail.
std::string TextoError(int codigo) {
  switch (codigo) {
    case kErrorLeerFichero:
      return "No se puede leer el fichero";
    case kErrorSobreescribir:
      return "No se puede sobreescribir el fichero";
    case kErrorLeerArchivo:
      return "No se puede leer del archivo";
    case kErrorEscribirArchivo:
      return "No se puede escribir en el archivo";
    case kErrorTipoArchivo:
      return "Tipo de archivo no válido";
    case kErrorCompresion:
      return "Error de compresión";
    case kErrorTemporal:
      return "No se puede crear un fichero temporal para salvar las IDs de los ficheros";
    default:
      return {};
  }
}

// Example: 2024-03-05 14:30:21 gives the date half 44<<9 | 3<<5 | 5 = 0x5865 and the time half
// 14<<11 | 30<<5 | 10 = 0x73CA, together 0x586573CA. The odd second is lost, since 21 / 2 = 10. A
// time that cannot be converted gives 1980-01-01 00:00.
std::uint32_t FechaDos(std::time_t tiempo) {
  std::tm local{};
  if (::localtime_r(&tiempo, &local) == nullptr) return (0u << 25) | (1u << 21) | (1u << 16);
  int anio = local.tm_year + 1900;
  int mes = local.tm_mon + 1, dia = local.tm_mday, hora = local.tm_hour, minuto = local.tm_min, segundo = local.tm_sec;
  if (anio < 1980) {
    anio = 1980, mes = 1, dia = 1, hora = 0, minuto = 0, segundo = 0;
  } else if (anio > 2107) {
    anio = 2107, mes = 12, dia = 31, hora = 23, minuto = 59, segundo = 58;
  }
  const std::uint32_t fecha = (static_cast<std::uint32_t>(anio - 1980) << 9) | (mes << 5) | dia;
  const std::uint32_t hora_dos = (hora << 11) | (minuto << 5) | (segundo / 2);
  return (fecha << 16) | hora_dos;
}

// The year field counts from 1980 and tm_year from 1900, hence the 80: a stored 44 becomes 124,
// the year 2024. Fields are not checked, and mktime carries those out of range: a packed 0 asks
// for month -1 and day 0 and ends at 1979-11-30.
std::time_t TiempoDeFechaDos(std::uint32_t fecha) {
  std::tm local{};
  local.tm_year = static_cast<int>((fecha >> 25) & 0x7F) + 80;
  local.tm_mon = static_cast<int>((fecha >> 21) & 0x0F) - 1;
  local.tm_mday = static_cast<int>((fecha >> 16) & 0x1F);
  local.tm_hour = static_cast<int>((fecha >> 11) & 0x1F);
  local.tm_min = static_cast<int>((fecha >> 5) & 0x3F);
  local.tm_sec = static_cast<int>(fecha & 0x1F) * 2;
  // Lets mktime decide whether summer time applied on that date; a fixed 0 would shift summer
  // times by an hour.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

std::optional<std::string> NombreGuardado(std::string_view ruta_utf8) {
  // The NUL stands in for each character the code page lacks, so finding one afterwards means the
  // path cannot be stored. A path that already holds a NUL is refused by the same test.
  std::string ansi = engine::Utf8ToAnsi(ruta_utf8, '\0');
  if (ansi.find('\0') != std::string::npos) return std::nullopt;
  for (char& c : ansi) c = engine::LowerCaseChar(c);
  return ansi;
}

std::string EscaparNombre(std::string_view utf8) {
  std::string salida;
  char hex[8];
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c == '\\') {
      salida += "\\\\";
      ++i;
    } else if (c == '\n' || c == '\r' || c == '\t') {
      salida += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      salida += hex;
      ++i;
    } else if (c < 0x80) {
      salida += static_cast<char>(c);
      ++i;
    } else {
      // A whole UTF-8 sequence (shortest form, no surrogates) passes, a
      // C1 control is escaped, any other byte is escaped alone.
      const std::size_t largo = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
      // Bytes 0x80 to 0xC1 cannot start a shortest-form sequence and get length 0. The length test
      // comes first, so the loop below does not read past the end of a name cut in mid-sequence.
      bool valida = largo > 0 && c <= 0xF4 && i + largo <= utf8.size();
      // Example: E2 82 AC starts with 2, then 2<<6 | 0x02 = 0x82, then 0x82<<6 | 0x2C = 0x20AC,
      // the euro sign.
      char32_t punto = largo == 4 ? c & 0x07 : largo == 3 ? c & 0x0F : c & 0x1F;
      for (std::size_t k = 1; valida && k < largo; ++k) {
        const auto s = static_cast<unsigned char>(utf8[i + k]);
        valida = (s & 0xC0) == 0x80;
        punto = (punto << 6) | (s & 0x3F);
      }
      if (valida) valida = !(largo == 3 && punto < 0x800) && !(largo == 4 && (punto < 0x10000 || punto > 0x10FFFF)) &&
                           !(punto >= 0xD800 && punto <= 0xDFFF);
      if (!valida) {
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        salida += hex;
        // Moves on by one byte only, so the bytes after a bad lead are judged afresh and a valid
        // character among them survives.
        ++i;
      } else if (punto >= 0x80 && punto <= 0x9F) {
        std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(punto));
        salida += hex;
        i += largo;
      } else {
        salida.append(utf8.substr(i, largo));
        i += largo;
      }
    }
  }
  return salida;
}

std::string EscaparGuardado(std::string_view ansi) { return EscaparNombre(engine::AnsiToUtf8(ansi)); }

std::string LineaComprobacion(std::string_view nombre, std::uint32_t fecha, std::int64_t tamano, std::uint32_t crc) {
  char resto[64];
  // The numbers have a bounded width and fit the buffer; the name, which may be long, is joined
  // outside it.
  std::snprintf(resto, sizeof resto, "\t%u\t%lld\t%08x\r\n", fecha, static_cast<long long>(tamano), crc);
  return std::string(nombre) + resto;
}

std::string CabeceraComprobacion(std::string_view titulo, std::int32_t total, std::int32_t ficheros) {
  // The title enters the line as its checksum, so a tab or line break inside it cannot upset the
  // fields.
  const auto crc = static_cast<std::uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(titulo.data()), static_cast<uInt>(titulo.size())));
  char texto[80];
  std::snprintf(texto, sizeof texto, "\t%d\t%d\t%08x\r\n", total, ficheros, crc);
  return std::string(kMarcaComprobacion) + texto;
}

std::string NombreVolumen(const std::string& archivo, int volumen) {
  char digitos[16];
  // The remainder keeps the extension at three digits: volume 12 gives ".012".
  std::snprintf(digitos, sizeof digitos, ".%03d", volumen % 1000);
  return std::filesystem::path(archivo).replace_extension(digitos).string();
}

}  // namespace schema::backup
