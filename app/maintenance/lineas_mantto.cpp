/*
 * Ties the three kinds of maintenance line to the kit's line lists and adds the personnel filter
 * that the labour list offers. A line kind picks its column description, and the kit's base class
 * is built from that description. Filter changes go to the program state and to the configuration
 * ini, after which the list is refreshed; the operators offered for a labour line are read from
 * that same ini. A scope guard switches the program's page code around the material dialog, and a
 * small helper gathers what a new parts line inherits from the open record.
 */
#include "app/maintenance/lineas_mantto.h"

#include <algorithm>

#include "app/calc/calc_datos.h"
#include "app/catalogues/lista_personal.h"
#include "app/kit/descripciones_lineas.h"
#include "app/lists/totales_lineas.h"
#include "app/maintenance/comun_mantto.h"
#include "app/maintenance/mano_obra_mantto.h"
#include "app/shell/line_money.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace mantto {

namespace {

using TClase = kit::TColumnaLinea::TClase;

TDescripcionLineas ManoObra() {
  return kit::DescripcionManoObra("HorasRepMantto", "GridHorasManttoVehi", "HorRepManttoVehi");
}

TDescripcionLineas Materiales() {
  // The percentage columns carry a fourth value naming a table, Descuentos or Impuestos. Material
  // passes nullptr in that slot so that its fallback field REPUESTOS lands in the fifth.
  return kit::DescripcionMateriales("RepuMantto", "GridRepuManttoVehi", "RepuManttoVehi",
                                    {{"Fecha", TClase::Fecha, "FECHA"},
                                     {"Referencia", TClase::Texto, "REFERENCIA"},
                                     // A line stored without the list text shows the part as typed.
                                     {"Material", TClase::Texto, "ARTI_REPU", nullptr, "REPUESTOS"},
                                     {"Tipo", TClase::Texto, "TIPO"},
                                     {"Medida", TClase::Texto, "MEDIDA"},
                                     {"Cantidad", TClase::Importe, "CANTIDAD"},
                                     {"Precio", TClase::Importe, "PRECIO"},
                                     {"Importe", TClase::Importe, "IMPORTE"},
                                     {"% Dcto.", TClase::Tasa, "TIPO_DESCUENTO", "Descuentos"},
                                     {"Descuento", TClase::Calculado, "IDescuento"},
                                     {"Base Imponible", TClase::Calculado, "BaseImponible"},
                                     {"% Aplicado", TClase::Tasa, "TIPO_IMPUESTO", "Impuestos"},
                                     {"Impuestos", TClase::Importe, "IMPUESTOS"},
                                     {"Total", TClase::Calculado, "TotImporte"},
                                     {"Proveedor", TClase::Texto, "S_PROVEEDOR"}});
}

TDescripcionLineas TrabajoExterno() {
  // Designated initialisers have to follow the order in which the kit's struct declares its
  // members, so these titles cannot be rearranged freely; a member left out takes its default.
  TDescripcionLineas d = kit::DescripcionTrabajoExterno("RepExternaMantto", "GridRepExtMttoVehi",
                                                        {.precio = "Precio",
                                                         .importe_mob = "Importe",
                                                         .tasa_dto_mob = "% Descto. M.O.",
                                                         .descuento_mob = "Descuento M.O.",
                                                         .tasa_impuesto_mob = "% Impuesto M.O.",
                                                         .tasa_dto_mat = "% Descto Mat.",
                                                         .tasa_impuesto_mat = "% Imuesto Mat.",
                                                         .total = "Total Reparación"});
  return d;
}

}  // namespace

const TDescripcionLineas& DescripcionLineas(TTipoLineasMantto tipo) {
  // The array is indexed by the enum's value (ManoObra 0, Materiales 1, TrabajoExterno 2), so a
  // new kind needs its entry at the same position. Being static, it is built on the first call and
  // the references handed out stay valid.
  static const TDescripcionLineas descripciones[] = {ManoObra(), Materiales(), TrabajoExterno()};
  return descripciones[static_cast<int>(tipo)];
}

TListaLineasMantto::TListaLineasMantto(const calc::CalcContext& ctx, TEditorMantenimiento& editor,
                                       TTipoLineasMantto tipo, app::lists::TPageState& estado,
                                       QString rutaIni, QDate desde, QDate hasta)
    : kit::TListaLineas(ctx, editor, DescripcionLineas(tipo), estado, std::move(rutaIni), desde, hasta),
      tipo_(tipo) {
  // Declaring the two actions is what lets AccionesPropias act on them; parts and external work do
  // not declare them here.
  if (tipo == TTipoLineasMantto::ManoObra) Estado().DeclararAcciones({"BtnFiltro", "BtnEliminafiltro"});
}

// No filter actions are declared for the detail grid, so AccionesPropias returns at once unless
// the page state already has them.
TListaLineasMantto::TListaLineasMantto(const calc::CalcContext& ctx, int vehiculo, int registro,
                                       TTipoLineasMantto tipo, app::lists::TPageState& estado,
                                       QString rutaIni)
    : kit::TListaLineas(ctx, vehiculo, registro, DescripcionLineas(tipo), estado, std::move(rutaIni)),
      tipo_(tipo) {}

void TListaLineasMantto::AccionesPropias(bool activas) {
  if (!Estado().TieneAccion("BtnFiltro")) return;
  // The ini is read again on each call, so removing the filter becomes available as soon as one
  // has been saved.
  const bool filtro = catalogos::HayFiltro(catalogos::LeerCriteriosPersonal(Ctx().estado->RutaConfigIni()));
  Estado().HabilitarAccion("BtnFiltro", activas);
  Estado().HabilitarAccion("BtnEliminafiltro", activas && filtro);
}

// The outcome is read from DialogoAceptado right after abrir returns, so abrir must block until
// the dialog has closed. When it was not accepted, neither the state nor the ini is changed here.
void TListaLineasMantto::FiltrarOperarios(const std::function<void(catalogos::TFiltroConductores&)>& abrir) {
  if (!AccionesHabilitadas()) return;
  catalogos::TFiltroConductores filtro(Ctx());
  filtro.Mostrar();
  abrir(filtro);
  if (Ctx().estado->DialogoAceptado) AplicarFiltroOperarios(filtro.Criterios());
}

void TListaLineasMantto::EliminarFiltroOperarios() {
  if (!AccionesHabilitadas()) return;
  // Starts from the saved criteria and overwrites three of them, so whatever else the structure
  // holds is kept.
  app::shell::TCriteriosPersonal c = catalogos::LeerCriteriosPersonal(Ctx().estado->RutaConfigIni());
  c.Empresa = 0;
  c.Estado = -1;
  c.Cargo = 0;
  AplicarFiltroOperarios(c);
}

// AccionesPropias and OperariosOfrecidos take the criteria from the ini, not from the state, so
// the file has to be written before the refresh.
void TListaLineasMantto::AplicarFiltroOperarios(const app::shell::TCriteriosPersonal& criterios) {
  Ctx().estado->CriteriosPersonal = criterios;
  catalogos::GuardarCriteriosPersonal(Ctx().estado->RutaConfigIni(), criterios);
  Refrescar();
}

// The previous code is kept even when activa is false, because the destructor writes it back in
// both cases. With page 40 current and activa true, the code goes 40, 55, 40. Guards that overlap
// must end in reverse order, and the state must outlive them.
TPantallaMaterial::TPantallaMaterial(app::shell::TEstadoPrograma& estado, bool activa)
    : estado_(estado), anterior_(estado.PantallaActual) {
  if (activa) estado_.PantallaActual = kPaginaMaterialMantto;
}

TPantallaMaterial::~TPantallaMaterial() { estado_.PantallaActual = anterior_; }

purchasing::TDocumentoLinea PadreRepuMantto(const calc::CalcContext& ctx,
                                            const TEditorMantenimiento& editor) {
  return {kit::ClavesPadre(editor), kit::FechaLineaNueva(ctx, editor)};
}

}  // namespace mantto
