#include "app/shell/estructura_servidor.h"

#include <exception>

#include "app/shell/modulos_datos.h"
#include "engine/core/cursor.h"
#include "engine/sql/datasets/engine_database.h"
#include "schema/estructura/actualizar_estructura.h"
#include "platform/ini_file.h"
#include "schema/schema.h"

namespace app::shell {

std::optional<QString> EstructuraMasReciente(TBasesDatos& bases) {
  // One closed cursor asks each table's header in turn: a request per
  // table on a served database, no open.
  engine::TDataCursor cursor(bases.DbMaestro.Handle());
  for (const schema::TCatalogueEntry& entrada : schema::FleetCatalogue()) {
    int version = 0;
    try {
      cursor.SetTableName(entrada.TableName());
      version = cursor.GetUserMajorVersion();
    } catch (const std::exception&) {
      continue;
    }
    if (version > entrada.target_version) {
      return QString::fromStdString(schema::estructura::MensajeEstructuraPosterior({&entrada, version}));
    }
  }
  return std::nullopt;
}

namespace {
const QString kSeccionEstructura = QStringLiteral("Estructura");
const QString kClaveComprobada = QStringLiteral("Comprobada");
}  // namespace

bool ComprobacionEstructuraPendiente(const QString& config_ini, const QDate& hoy) {
  return platform::TIniFile(config_ini).ReadDate(kSeccionEstructura, kClaveComprobada, QDate()) != hoy;
}

void AnotarComprobacionEstructura(const QString& config_ini, const QDate& hoy) {
  platform::TIniFile ini(config_ini);
  ini.WriteDate(kSeccionEstructura, kClaveComprobada, hoy);
}

}  // namespace app::shell
