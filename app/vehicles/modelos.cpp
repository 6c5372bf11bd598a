/*
 * Keeps the models table filtered to the current brand by hooking the brands' scroll event, and
 * passes the edits to two catalogue lists. Both tables belong to the caller and must outlive the
 * screen, whose destructor puts their handler and filter back.
 */
#include "app/vehicles/modelos.h"

namespace vehicles {

TPantallaModelos::TPantallaModelos(const calc::CalcContext& ctx, engine::TEngineTable& marcas,
                                   engine::TEngineTable& modelos, TCatalogoVehi catalogo_marcas)
    : estado_(*ctx.estado),
      tabla_marcas_(marcas),
      tabla_modelos_(modelos),
      marcas_(ctx, catalogo_marcas, marcas),
      modelos_(ctx, ModelosDe(catalogo_marcas), modelos, &marcas),
      pantalla_anterior_(estado_.PantallaActual),
      scroll_anterior_(marcas.AfterScroll),
      filtro_anterior_(modelos.Filter()),
      filtrado_anterior_(modelos.Filtered()) {
  estado_.PantallaActual = kPantallaModelos;
  // The earlier handler runs first and is kept, so other users of the brands table still get their
  // event.
  tabla_marcas_.AfterScroll = [this](engine::TDataSet& d) {
    if (scroll_anterior_) scroll_anterior_(d);
    FiltrarModelos();
  };
  FiltrarModelos();
}

TPantallaModelos::~TPantallaModelos() {
  estado_.PantallaActual = pantalla_anterior_;
  tabla_marcas_.AfterScroll = scroll_anterior_;
  // An exception leaving a destructor would end the program, so failures stop here. A pending edit
  // is cancelled before the filter changes.
  try {
    if (tabla_modelos_.Active() && tabla_modelos_.State() != engine::TDataSetState::dsBrowse) tabla_modelos_.Cancel();
    tabla_modelos_.SetFilter(filtro_anterior_);
    tabla_modelos_.SetFiltered(filtrado_anterior_);
  } catch (...) {
    // A lost connection: the component is reopened by whoever needs it.
  }
}

void TPantallaModelos::FiltrarModelos() {
  if (estado_.PantallaActual != kPantallaModelos && estado_.PantallaActual != 17) return;
  // A model being added or edited is left alone, as filtering and refreshing would disturb the
  // open record.
  if (tabla_modelos_.Active() && tabla_modelos_.State() != engine::TDataSetState::dsBrowse) return;
  // Without a current brand the filter becomes CodMarca = -1, which keeps the models of other
  // brands from showing.
  const int marca = tabla_marcas_.Active() && !tabla_marcas_.IsEmpty()
                        ? tabla_marcas_.FieldByName("CODIGO").AsInteger()
                        : -1;
  tabla_modelos_.SetFilter("CodMarca = " + std::to_string(marca));
  tabla_modelos_.SetFiltered(true);
  if (tabla_modelos_.Active()) tabla_modelos_.Refresh();
  if (AlCambiarMarca) AlCambiarMarca();
}

catalogos::TAccionesLista TPantallaModelos::AccionesModelos() const {
  catalogos::TAccionesLista a = modelos_.Acciones();
  a.anadir = tabla_marcas_.Active() && !tabla_marcas_.IsEmpty();
  return a;
}

void TPantallaModelos::AnadirMarca(const Abridor& abrir) {
  marcas_.Anadir(abrir);
  // Filters again explicitly, so the models match the brand that is current after the change even
  // if no scroll event came.
  FiltrarModelos();
}

void TPantallaModelos::EditarMarca(const Abridor& abrir) { marcas_.Editar(abrir); }

void TPantallaModelos::EliminarMarca(const Abridor& abrir) {
  marcas_.Eliminar(abrir);
  FiltrarModelos();
}

void TPantallaModelos::AnadirModelo(const Abridor& abrir) {
  if (!AccionesModelos().anadir) return;
  modelos_.Anadir(abrir);
}

void TPantallaModelos::EditarModelo(const Abridor& abrir) { modelos_.Editar(abrir); }

void TPantallaModelos::EliminarModelo(const Abridor& abrir) { modelos_.Eliminar(abrir); }

}  // namespace vehicles
