#include "app/shell/abrir_tablas.h"

#include <QString>
#include <memory>
#include <vector>

#include "app/shell/abrir_tablas_listas.h"
#include "app/shell/eventos_suspendidos.h"
#include "app/shell/modulos_datos.h"
#include "common/mensajes.h"
#include "platform/binding/ansi_text.h"

namespace app::shell {
namespace {

// The schema's default index of a table of the data modules; empty: none.
std::string_view IndicePorDefecto(TBasesDatos& bases, engine::TEngineTable& tabla) {
  const schema::TTableDef* def = bases.FormDatos.Definicion(tabla);
  if (def == nullptr) def = bases.FormDatos1.Definicion(tabla);
  return def != nullptr ? std::string_view(def->default_index) : std::string_view();
}

// Opens the closed tables of `lista` already in their default order (over
// the network all together, each open then asking nothing of its own), and
// gives the tables that were open their default index.
void AbrirLista(TBasesDatos& bases, const std::vector<std::string_view>& lista) {
  std::vector<engine::TEngineTable*> cerradas;
  std::vector<engine::TEngineTable*> abiertas;
  for (std::string_view componente : lista) {
    engine::TEngineTable* tabla = bases.BuscarTabla(componente);
    if (tabla == nullptr) continue;
    if (tabla->Active()) {
      abiertas.push_back(tabla);
      continue;
    }
    const std::string_view indice = IndicePorDefecto(bases, *tabla);
    if (!indice.empty()) AsignarIndice(*tabla, indice);
    cerradas.push_back(tabla);
  }
  engine::TEngineTable::OpenTogether(cerradas, [](engine::TEngineTable& tabla) { AbrirTabla(tabla); });
  for (engine::TEngineTable* tabla : abiertas) {
    const std::string_view indice = IndicePorDefecto(bases, *tabla);
    if (!indice.empty()) AsignarIndice(*tabla, indice);
  }
}

}  // namespace

bool AbrirTabla(engine::TEngineTable& tabla) {
  TEventosSuspendidos suspendidos(tabla);
  try {
    tabla.Open();
    return true;
  } catch (const std::exception&) {
    common::MostrarMensaje("Atención",
                           "No se ha podido abrir la tabla " + platform::binding::AnsiToQString(tabla.TableName()),
                           common::TipoMensaje::Atencion);
    return false;
  }
}

void AbrirTablasVehi(TBasesDatos& bases) {
  // Kept aside for the whole opening, put back also when an error passes.
  std::vector<std::unique_ptr<TEventosSuspendidos>> suspendidos;
  for (std::string_view componente : CalculosSuspendidosVehiculos())
    if (auto* t = bases.BuscarTabla(componente))
      suspendidos.push_back(std::make_unique<TEventosSuspendidos>(*t, TEventosSuspendidos::kOnCalcFields));
  if (auto* t = bases.BuscarTabla("TblGruposRepu"))
    suspendidos.push_back(std::make_unique<TEventosSuspendidos>(*t, TEventosSuspendidos::kAfterScroll));
  AbrirLista(bases, TablasVehiculos());
}

void AbrirTablasEquipos(TBasesDatos& bases) { AbrirLista(bases, TablasEquipos()); }

void AbrirTablaMarcada(engine::TEngineTable& tabla, bool& abierta_aqui) {
  abierta_aqui = false;
  if (!tabla.Active()) abierta_aqui = AbrirTabla(tabla);
}

void AsignarIndice(engine::TEngineTable& tabla, std::string_view indice) { tabla.SetIndexName(indice); }

}  // namespace app::shell
