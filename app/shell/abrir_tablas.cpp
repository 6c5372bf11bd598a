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

// Opens the closed tables of `lista`, then gives every table of the list
// that has a default index that index.
void AbrirLista(TBasesDatos& bases, const std::vector<std::string_view>& lista) {
  for (std::string_view componente : lista) {
    engine::TEngineTable* tabla = bases.BuscarTabla(componente);
    if (tabla != nullptr && !tabla->Active()) AbrirTabla(*tabla);
  }
  for (std::string_view componente : lista) {
    engine::TEngineTable* tabla = bases.BuscarTabla(componente);
    if (tabla == nullptr || !tabla->Active()) continue;
    const schema::TTableDef* def = bases.FormDatos.Definicion(*tabla);
    if (def == nullptr) def = bases.FormDatos1.Definicion(*tabla);
    if (def != nullptr && !def->default_index.empty()) AsignarIndice(*tabla, def->default_index);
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
