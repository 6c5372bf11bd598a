// The options file (format in opciones_admin.h).
#include "app/admin/opciones_admin.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <stdexcept>

#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "platform/binding/ansi_text.h"

namespace app::admin {

namespace {

// The fields tile the record without gaps after the reserved block: 264 + 1 + 15 = 280, and 280 +
// 1 + 4 = 285, which is kTamanoOpciones. Changing a maximum moves what follows it.
constexpr std::size_t kUltimaCopia = 0;
constexpr std::size_t kUsuarioDefecto = 264;
constexpr std::size_t kMaxUsuario = 15;
constexpr std::size_t kVersionGuardada = 280;
constexpr std::size_t kMaxVersion = 4;

// A short string: its length byte, then the characters (a character
// Windows-1252 lacks becomes "?").
void EscribirCorta(std::uint8_t* destino, const QString& texto, std::size_t maximo) {
  std::string ansi;
  // Converted one character at a time, so a character that fails costs one "?" instead of the
  // whole text.
  for (const QChar c : texto.left(static_cast<int>(maximo))) {
    ansi += platform::binding::QStringToAnsi(QString(c)).value_or("?");
  }
  const std::size_t longitud = std::min(ansi.size(), maximo);
  destino[0] = static_cast<std::uint8_t>(longitud);
  std::memcpy(destino + 1, ansi.data(), longitud);
}

QString LeerCorta(const std::uint8_t* origen, std::size_t maximo) {
  // The length byte comes from the file, so it is capped: a stored 200 in the user field reads 15
  // characters and stays inside the record.
  const std::size_t longitud = std::min<std::size_t>(origen[0], maximo);
  return platform::binding::AnsiToQString(std::string_view(reinterpret_cast<const char*>(origen + 1), longitud));
}

}  // namespace

std::array<std::uint8_t, kTamanoOpciones> TOpcionesAdmin::Bytes() const {
  // Zeroed first, which gives the reserved block and the unused tail of each short string their
  // zeros.
  std::array<std::uint8_t, kTamanoOpciones> bytes{};
  std::uint64_t bits = 0;
  std::memcpy(&bits, &UltimaCopia, sizeof bits);
  // Shifting the double's bits out lowest byte first makes the file little-endian on any host: 1.0
  // (3FF0000000000000 hex) puts F0 in byte 6 and 3F in byte 7.
  for (int i = 0; i < 8; ++i) bytes[kUltimaCopia + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  EscribirCorta(bytes.data() + kUsuarioDefecto, UsuarioDefecto, kMaxUsuario);
  EscribirCorta(bytes.data() + kVersionGuardada, VersionGuardada, kMaxVersion);
  return bytes;
}

TOpcionesAdmin TOpcionesAdmin::DeBytes(const std::uint8_t* datos, std::size_t longitud) {
  // The defaults' bytes, overlaid by what the file holds.
  std::array<std::uint8_t, kTamanoOpciones> bytes = TOpcionesAdmin().Bytes();
  // The smaller length bounds the copy on both sides. A file of 264 bytes replaces only the date
  // and the reserved block, so the user stays "Admin" and the version empty.
  std::memcpy(bytes.data(), datos, std::min(longitud, kTamanoOpciones));
  TOpcionesAdmin opciones;
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes[kUltimaCopia + i];
  std::memcpy(&opciones.UltimaCopia, &bits, sizeof bits);
  opciones.UsuarioDefecto = LeerCorta(bytes.data() + kUsuarioDefecto, kMaxUsuario);
  opciones.VersionGuardada = LeerCorta(bytes.data() + kVersionGuardada, kMaxVersion);
  return opciones;
}

QString NombreFicheroOpciones(const QString& programa) {
  return common::PrimeraMayuscula(common::MinusculasAcentos(QFileInfo(programa).completeBaseName())) +
         QStringLiteral(".opc");
}

void TFicheroOpciones::Leer() {
  opciones_ = TOpcionesAdmin();
  if (!common::FicheroExiste(ruta_)) {
    // Set before Guardar, which returns without writing while this is false.
    cargadas_ = true;
    Guardar();
    return;
  }
  QFile fichero(ruta_);
  if (!fichero.open(QIODevice::ReadOnly)) {
    common::MostrarMensaje(QString(), QStringLiteral("Error al leer el fichero de configuración"),
                           common::TipoMensaje::Error);
    cargadas_ = true;
    Guardar();
    return;
  }
  const QByteArray datos = fichero.read(static_cast<qint64>(kTamanoOpciones));
  opciones_ = TOpcionesAdmin::DeBytes(reinterpret_cast<const std::uint8_t*>(datos.constData()),
                                      static_cast<std::size_t>(datos.size()));
  cargadas_ = true;
}

void TFicheroOpciones::Guardar() {
  // Without this check, saving before Leer would replace the stored options with the defaults.
  if (!cargadas_) return;
  const auto bytes = opciones_.Bytes();
  QFile fichero(ruta_);
  if (!fichero.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      fichero.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size())) {
    throw std::runtime_error("No se puede escribir el fichero de opciones " + ruta_.toStdString());
  }
}

}  // namespace app::admin
