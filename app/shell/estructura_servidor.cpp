/*
 * Compares the major version stored in each catalogue table with the one this program expects, and
 * returns the message for the first table that is newer, or nullopt when none is.
 */
#include "app/shell/estructura_servidor.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/shell/modulos_datos.h"
#include "engine/core/cursor.h"
#include "engine/sql/datasets/engine_database.h"
#include "schema/estructura/actualizar_estructura.h"
#include "schema/schema.h"

namespace app::shell {

std::optional<QString> EstructuraMasReciente(TBasesDatos& bases) {
  // One closed cursor asks every table's header: on a served database all
  // in one exchange, no open.
  const std::vector<schema::TCatalogueEntry>& catalogo = schema::FleetCatalogue();
  std::vector<std::string> tablas;
  tablas.reserve(catalogo.size());
  for (const schema::TCatalogueEntry& entrada : catalogo) tablas.push_back(entrada.TableName());
  engine::TDataCursor cursor(bases.DbMaestro.Handle());
  const std::vector<std::optional<std::uint16_t>> versiones = cursor.GetUserMajorVersions(tablas);
  // Versions are matched to the catalogue by position, so tablas must keep its order.
  for (std::size_t i = 0; i < catalogo.size() && i < versiones.size(); ++i) {
    // Tables without a version are skipped. With a target of 5, a stored 6 gives the message,
    // while 5 or 4 passes.
    if (versiones[i] && *versiones[i] > catalogo[i].target_version) {
      return QString::fromStdString(
          schema::estructura::MensajeEstructuraPosterior({&catalogo[i], static_cast<int>(*versiones[i])}));
    }
  }
  return std::nullopt;
}

}  // namespace app::shell
