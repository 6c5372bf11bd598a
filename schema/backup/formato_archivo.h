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
// The first line of both file list entries of an archive with checksums
// (the announcing list says "CRC32" alone, the check list "CRC32" TAB ...),
// and the tag of a source folder's line (see backup_escritura.cpp).
inline constexpr std::string_view kMarcaComprobacion = "CRC32";
inline constexpr std::string_view kMarcaCarpeta = "CARPETA";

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

// A name as a person reads it on one line: UTF-8 with each control
// character (C0, DEL, C1) and each byte that is not UTF-8 written as an
// escape ("\n", "\r", "\t", "\xNN", "\u00NN") and a backslash doubled.
std::string EscaparNombre(std::string_view utf8);
// The same of a stored (Windows-1252) name.
std::string EscaparGuardado(std::string_view ansi);

// The line of an entry in the check list: stored name, TAB, packed date,
// TAB, size, TAB, CRC-32 of the data in eight lower-case hex digits, CR LF.
std::string LineaComprobacion(std::string_view nombre, std::uint32_t fecha, std::int64_t tamano, std::uint32_t crc);
// The check list's first line: "CRC32", TAB, the header's total, TAB, its
// file count, TAB, the CRC-32 of its title, CR LF.
std::string CabeceraComprobacion(std::string_view titulo, std::int32_t total, std::int32_t ficheros);

// "copia.bck" volume 2 -> "copia.002" (the extension replaced, or added).
std::string NombreVolumen(const std::string& archivo, int volumen);

}  // namespace schema::backup
