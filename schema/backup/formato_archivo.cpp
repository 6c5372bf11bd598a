#include "schema/backup/formato_archivo.h"

#include <cstdio>
#include <filesystem>

#include "engine/files/text/codepage.h"
#include "engine/files/text/collation.h"

namespace schema::backup {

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

std::time_t TiempoDeFechaDos(std::uint32_t fecha) {
  std::tm local{};
  local.tm_year = static_cast<int>((fecha >> 25) & 0x7F) + 80;
  local.tm_mon = static_cast<int>((fecha >> 21) & 0x0F) - 1;
  local.tm_mday = static_cast<int>((fecha >> 16) & 0x1F);
  local.tm_hour = static_cast<int>((fecha >> 11) & 0x1F);
  local.tm_min = static_cast<int>((fecha >> 5) & 0x3F);
  local.tm_sec = static_cast<int>(fecha & 0x1F) * 2;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

std::optional<std::string> NombreGuardado(std::string_view ruta_utf8) {
  std::string ansi = engine::Utf8ToAnsi(ruta_utf8, '\0');
  if (ansi.find('\0') != std::string::npos) return std::nullopt;
  for (char& c : ansi) c = engine::LowerCaseChar(c);
  return ansi;
}

std::string NombreVolumen(const std::string& archivo, int volumen) {
  char digitos[16];
  std::snprintf(digitos, sizeof digitos, ".%03d", volumen % 1000);
  return std::filesystem::path(archivo).replace_extension(digitos).string();
}

}  // namespace schema::backup
