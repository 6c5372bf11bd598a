#include "app/shell/estructura_servidor.h"

#include <exception>

#include "app/shell/modulos_datos.h"
#include "engine/sql/datasets/engine_table.h"
#include "schema/estructura/actualizar_estructura.h"
#include "schema/schema.h"

namespace app::shell {

std::optional<QString> EstructuraMasReciente(TBasesDatos& bases) {
  engine::TEngineTable tabla;
  tabla.SetSessionName(bases.Nombres().Sesion);
  tabla.SetDatabaseName(bases.Nombres().Base);
  for (const schema::TCatalogueEntry& entrada : schema::FleetCatalogue()) {
    int version = 0;
    try {
      tabla.SetTableName(entrada.TableName());
      version = tabla.GetUserMajorVersion();
    } catch (const std::exception&) {
      continue;
    }
    if (version > entrada.target_version) {
      return QString::fromStdString(schema::estructura::MensajeEstructuraPosterior({&entrada, version}));
    }
  }
  return std::nullopt;
}

}  // namespace app::shell
