// The administration program's options file (e.g. "Admingarventomu.opc" in
// the program's folder): one record of 285 bytes, read and written whole,
// little-endian, texts in Windows-1252:
//   offset   0,   8 bytes  UltimaCopia: the last backup made by this program
//                          (IEEE double, days since 30 December 1899)
//   offset   8, 256 bytes  reserved, zero
//   offset 264,  16 bytes  UsuarioDefecto: length byte + up to 15
//                          characters; "Admin" in a new file
//   offset 280,   5 bytes  VersionGuardada: length byte + up to 4
//                          characters; the version of this program that last
//                          stamped the database or made a backup; empty in a
//                          new file
// A shorter file fills only its length (the rest keeps the defaults).
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace app::admin {

inline constexpr std::size_t kTamanoOpciones = 285;

struct TOpcionesAdmin {
  double UltimaCopia = 0;
  QString UsuarioDefecto = QStringLiteral("Admin");
  QString VersionGuardada;

  std::array<std::uint8_t, kTamanoOpciones> Bytes() const;
  static TOpcionesAdmin DeBytes(const std::uint8_t* bytes, std::size_t longitud);
};

// The options file's name for an executable ("AdminGarventoMU" ->
// "Admingarventomu.opc").
QString NombreFicheroOpciones(const QString& programa);

// The options of one run: read once, written by each of their writers.
class TFicheroOpciones {
 public:
  explicit TFicheroOpciones(QString ruta) : ruta_(std::move(ruta)) {}
  // A missing file is created with the defaults; an unreadable one shows
  // "Error al leer el fichero de configuración" and is written over with
  // the defaults.
  void Leer();
  // Writes the record (only once read); a write error raises
  // std::runtime_error.
  void Guardar();
  TOpcionesAdmin& Opciones() { return opciones_; }
  bool Cargadas() const { return cargadas_; }
  const QString& Ruta() const { return ruta_; }

 private:
  QString ruta_;
  TOpcionesAdmin opciones_;
  bool cargadas_ = false;
};

}  // namespace app::admin
