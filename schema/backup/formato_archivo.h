// What the backup archive's writer and reader share: limits, error codes,
// packed DOS dates and the stored form of a file name. The format itself is
// described at the top of backup_escritura.cpp, which writes it.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace schema::backup {

// Source bytes of one block, and the largest block length a reader takes.
inline constexpr std::int32_t kBloque = 16384;
// A volume takes no further block once it is this close to its limit.
inline constexpr std::int32_t kMargenVolumen = 16484;
// The longest stored name a reader accepts.
inline constexpr std::int32_t kMaxNombre = 4096;
inline constexpr std::string_view kListaFicheros = "FILE:LIST";
inline constexpr std::string_view kCambioDisco = "NEXT:DISK";

// Error codes of a run and their texts.
enum TCodigoError : int {
  kErrorLeerFichero = 1,
  kErrorSobreescribir = 2,
  kErrorLeerArchivo = 3,
  kErrorEscribirArchivo = 4,
  kErrorTipoArchivo = 5,
  kErrorCompresion = 6,
  kErrorTemporal = 7,
};
std::string TextoError(int codigo);

// A modification time as a packed DOS date (date high, time low), local
// time, clamped to 1980-01-01 .. 2107-12-31; and back (seconds since the
// epoch; 2-second resolution).
std::uint32_t FechaDos(std::time_t tiempo);
std::time_t TiempoDeFechaDos(std::uint32_t fecha);

// The stored form of a path: its Windows-1252 bytes lower-cased by that
// code page's rules; nothing when the path has a character outside it.
std::optional<std::string> NombreGuardado(std::string_view ruta_utf8);

// "copia.bck" volume 2 -> "copia.002" (the extension replaced, or added).
std::string NombreVolumen(const std::string& archivo, int volumen);

}  // namespace schema::backup
