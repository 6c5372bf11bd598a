/*
 * Moves the running server's configuration between the engine session and the texts of an editable
 * page. Leer fills the texts from the server; Guardar validates and tidies them, converts them
 * back, sends them and reads them again. Cancelar discards edits by the same reading, so the
 * server stays the one source of the values. Edit mode ends after the reading has succeeded, which
 * means an exception from the session leaves the page still editing.
 */
#include "app/admin/config_servidor.h"

#include <QStringList>
#include <stdexcept>

#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "engine/sql/datasets/engine_session.h"
#include "platform/binding/ansi_text.h"

namespace app::admin {

namespace {

// Ends every entry with a line break, the last included; Lista takes that final break off again.
QString Lineas(const std::vector<std::string>& lista) {
  QString texto;
  for (const auto& linea : lista) texto += platform::binding::AnsiToQString(linea) + u'\n';
  return texto;
}

std::vector<std::string> Lista(const QString& texto) {
  std::vector<std::string> lista;
  QStringList lineas = texto.split(u'\n');
  // A final line break produces one empty last piece, which is not an entry: "a\nb\n" splits into
  // "a", "b" and "" and gives two entries. An empty text gives an empty list. Blank lines in the
  // middle stay as empty entries.
  if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
  for (const QString& linea : lineas) {
    lista.push_back(platform::binding::QStringToAnsi(QString(linea).remove(u'\r')).value_or(std::string()));
  }
  return lista;
}

// The edit's number, at most 65535.
std::uint16_t Numero(QString& texto) {
  bool ok = false;
  const qlonglong valor = texto.trimmed().toLongLong(&ok);
  // Negative numbers are refused like texts that are not numbers, before anything is narrowed to
  // 16 bits.
  if (!ok || valor < 0) throw std::invalid_argument("'" + texto.toStdString() + "' no es un número válido");
  // The text is changed through the reference, so the page shows the value really used: 70000
  // becomes "65535" in the edit as well as in the result.
  if (valor > 65535) texto = QStringLiteral("65535");
  return static_cast<std::uint16_t>(std::min<qlonglong>(valor, 65535));
}

// The first line that is neither blank, "*" nor an address; and whether a
// line is "*".
bool ValidarLineas(const QString& texto, bool& hayAsterisco) {
  // Reset first because the caller's variable is an output. When the result is false the flag
  // covers just the lines up to the wrong one.
  hayAsterisco = false;
  for (const QString& linea : texto.split(u'\n')) {
    const QString limpia = QString(linea).remove(u'\r').trimmed();
    if (limpia == QStringLiteral("*")) hayAsterisco = true;
    if (limpia.isEmpty() || limpia == QStringLiteral("*") || common::EsIpValida(QString(linea).remove(u'\r')))
      continue;
    common::MostrarMensaje(QString(),
                           QStringLiteral("La siguiente dirección IP no es correcta:\n\n%1").arg(QString(linea).remove(u'\r')),
                           common::TipoMensaje::Atencion);
    // Stops at the first wrong line, so the user gets one message for each attempt to save.
    return false;
  }
  return true;
}

}  // namespace

QString TConfigServidor::PreguntaDireccionesConcretas() {
  return QStringLiteral(
      "Ha seleccionado direcciones IP concretas para conectarse al servidor. Compruebe que todas las direcciones "
      "sean correctas, porque si no lo son no podrá volver a entrar en el servidor.\n\nSi tiene dudas, introduzca "
      "un asterisco para que todas las direcciones IP sean válidas y utilice el campo de direcciones IP no "
      "autorizadas para restringir el acceso al servidor desde dichas direcciones.\n\n¿Considera que las "
      "direcciones IP son correctas y por tanto desea guardarlas en el servidor?");
}

// Overwrites every text of the page, unsaved edits included, and leaves the edit mode to the
// callers.
void TConfigServidor::Leer() {
  const engine::TRemoteConfig config = sesion_.GetRemoteConfig();
  indicador_ = config.flag;
  // Has no text on the page; it is kept so that Guardar can send back the value the server gave.
  valor_ = config.value;
  textos_.limiteInactividad = QString::number(config.inactivity_limit);
  textos_.intervaloLimpieza = QString::number(config.cleanup_interval);
  textos_.permanencia = QString::number(config.dead_session_expiry);
  textos_.maxSesiones = QString::number(config.max_dead_sessions);
  textos_.directorioTemporal = platform::binding::AnsiToQString(config.temp_folder);
  textos_.autorizadas = Lineas(config.authorised);
  textos_.bloqueadas = Lineas(config.blocked);
}

void TConfigServidor::Cancelar() {
  // Must come before leaving edit mode: if the session throws, editando_ stays true.
  Leer();
  editando_ = false;
}

bool TConfigServidor::Guardar() {
  bool asterisco = false;
  // Everything that can refuse the save runs before ModifyRemoteConfig: this list, the question,
  // the other list and then the numbers.
  if (!ValidarLineas(textos_.autorizadas, asterisco)) return false;
  if (!asterisco &&
      !common::MostrarPregunta(QString(), PreguntaDireccionesConcretas(), true, common::BotonesPregunta::SiNo,
                               common::TipoMensaje::Confirmacion)) {
    return false;
  }
  // Filled because ValidarLineas needs it; an asterisk among the blocked addresses does not affect
  // the question.
  bool asteriscoBloqueadas = false;
  if (!ValidarLineas(textos_.bloqueadas, asteriscoBloqueadas)) return false;
  if (textos_.autorizadas.trimmed().isEmpty()) {
    textos_.autorizadas = QStringLiteral("*");
  } else {
    // Removes blank lines from the end only, then puts back a single line break: "a\n\n\n" becomes
    // "a\n", which Lista turns into one entry. Blank lines between addresses remain.
    QStringList lineas = textos_.autorizadas.split(u'\n');
    while (!lineas.isEmpty() && QString(lineas.last()).remove(u'\r').trimmed().isEmpty()) lineas.removeLast();
    textos_.autorizadas = lineas.join(u'\n') + u'\n';
  }
  engine::TRemoteConfig config;
  config.flag = 0;
  config.value = valor_;
  // These four conversions may throw. Nothing has been sent by then and the page stays in edit
  // mode, but the authorised list already shows its tidied text.
  config.inactivity_limit = Numero(textos_.limiteInactividad);
  config.cleanup_interval = Numero(textos_.intervaloLimpieza);
  config.dead_session_expiry = Numero(textos_.permanencia);
  config.max_dead_sessions = Numero(textos_.maxSesiones);
  config.temp_folder = platform::binding::QStringToAnsi(textos_.directorioTemporal).value_or(std::string());
  config.authorised = Lista(textos_.autorizadas);
  config.blocked = Lista(textos_.bloqueadas);
  sesion_.ModifyRemoteConfig(config);
  // Reads back what the server now holds, so the page shows the server's values and not merely
  // what was typed.
  Leer();
  editando_ = false;
  return true;
}

}  // namespace app::admin
