/*
 * Makes closed queries bound to a session and database by name, passing each statement line
 * through TextoMotor, so text the engine cannot hold throws before the caller has a query to run.
 */
#include "app/lists/conexion.h"

#include <stdexcept>

#include "app/shell/modulos_datos.h"
#include "platform/binding/ansi_text.h"

namespace app::lists {

TConexion ConexionPrincipal(const shell::TNombresBases& nombres) { return {nombres.Sesion, nombres.Base}; }

TConexion ConexionLocal(const shell::TNombresBases& nombres) { return {nombres.SesionLocal, nombres.BaseLocal}; }

std::string TextoMotor(const QString& texto) {
  std::optional<std::string> ansi = platform::binding::QStringToAnsi(texto);
  if (!ansi) {
    // The message names the first character that does not fit; toStdString makes it UTF-8, unlike
    // the engine text this function returns.
    throw std::invalid_argument(
        QStringLiteral("El texto contiene el carácter \"%1\", que la base de datos no admite")
            .arg(platform::binding::FirstNonAnsiCharacter(texto))
            .toStdString());
  }
  return *ansi;
}

std::unique_ptr<engine::TEngineQuery> NuevaConsulta(const TConexion& conexion, const QStringList& lineas) {
  auto consulta = std::make_unique<engine::TEngineQuery>();
  consulta->SetSessionName(conexion.Sesion);
  consulta->SetDatabaseName(conexion.Base);
  for (const QString& linea : lineas) consulta->SQL().Add(TextoMotor(linea));
  return consulta;
}

QString Entrecomillar(const QString& texto) {
  QString doblado = texto;
  // The text a'b becomes 'a''b', so the inner quote does not end the constant.
  doblado.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + doblado + QLatin1Char('\'');
}

}  // namespace app::lists
