// Reading a backup archive, which comes from outside: every length, name and
// block is checked before it is used, and anything malformed is an error
// (TErrorArchivo with the run's error code), never a crash or an overrun.
//
// The reader walks the entries in order; the data of an entry is read (or
// skipped) segment by segment, across volume changes, into a sink.
//
// Archives with checksums (see backup_escritura.cpp) are checked as they are
// read: the CRC-32, size, name and date of every entry's data (skipped ones
// too) and the header are compared with the check list at the archive's
// end, and an archive whose first entry announces the check list must end
// with it. A mismatch is an error when the check list has been read, so a
// caller must not use what it read before the archive's end was reached.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <string>

namespace schema::backup {

class TErrorArchivo : public std::runtime_error {
 public:
  TErrorArchivo(int codigo, const std::string& detalle) : std::runtime_error(detalle), codigo_(codigo) {}
  int Codigo() const { return codigo_; }

 private:
  int codigo_;
};

struct TCabeceraArchivo {
  std::string titulo;  // Windows-1252
  std::int32_t total = 0;
  std::int32_t ficheros = 0;
};

class TLectorArchivo {
 public:
  // Asked for volume `disco` (2, 3...) at `ruta`; false stops the read.
  using TSiguienteVolumen = std::function<bool(int disco, const std::string& ruta)>;
  // Decoded bytes of the current entry.
  using TSumidero = std::function<void(std::span<const std::uint8_t>)>;

  // A file archive (its volumes beside it) or a caller's stream.
  explicit TLectorArchivo(const std::string& archivo);
  explicit TLectorArchivo(std::istream& flujo);

  TSiguienteVolumen siguiente_volumen;
  // Called after every block (for progress and cancelling).
  std::function<void()> tras_bloque;

  TCabeceraArchivo LeerCabecera();
  // The next entry's stored name and date; false at the archive's end.
  bool SiguienteEntrada(std::string& nombre, std::uint32_t& fecha);
  // The current entry's data, into `sumidero` (none: skipped, but still
  // checked). Returns the kinds of segments met ("EC2", "ECS").
  std::set<std::string> LeerDatos(const TSumidero& sumidero);

  int Volumen() const { return volumen_; }
  // The archive carried a check list and everything read so far matched it.
  bool Comprobado() const { return comprobado_; }
  bool Cancelado() const { return cancelado_; }
  // Stops the read after the current block.
  void Cancelar() { cancelado_ = true; }

 private:
  // The next entry's name and date as stored; false at the closing 0.
  bool SiguienteNombre(std::string& nombre, std::uint32_t& fecha);
  std::int32_t LeerEntero();
  void LeerBytes(std::uint8_t* destino, std::size_t cantidad);
  std::string LeerTexto(std::int32_t longitud);
  void LeerSegmento(const TSumidero& sumidero, std::set<std::string>& clases);
  void LeerSegmentoEc2(const TSumidero& sumidero);
  void LeerSegmentoEcs(const TSumidero& sumidero);
  // After a segment: a volume change opens the next volume (true); else the
  // length read is kept for the next entry (false).
  bool CambioDeVolumen();
  // After an entry's data: its check line, or (the check list) the check.
  void CerrarEntrada(std::uint32_t crc, std::int64_t tamano, const std::string& lista);
  void Comprobar(const std::string& lista) const;

  std::string archivo_;
  std::unique_ptr<std::ifstream> propio_;
  std::istream* flujo_ = nullptr;
  int volumen_ = 1;
  bool hay_pendiente_ = false;
  std::int32_t pendiente_ = 0;
  bool hay_nombre_pendiente_ = false;
  std::string nombre_pendiente_;
  bool cancelado_ = false;

  TCabeceraArchivo cabecera_;
  std::string nombre_;  // the current entry
  std::uint32_t fecha_ = 0;
  int entradas_ = 0;
  std::string esperado_;  // the check lines of the entries read
  bool anunciado_ = false;
  bool comprobado_ = false;
};

}  // namespace schema::backup
