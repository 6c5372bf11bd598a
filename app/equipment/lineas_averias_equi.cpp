/*
 * Builds the three descriptions that tell the kit's generic line list how a breakdown's labour,
 * parts and external work are shown and stored, and adds a total to the parts list. Each
 * description starts from a kit factory and then overrides the settings in which breakdowns
 * differ. The parts columns and the external-work builder stay outside the unnamed namespace
 * because maintenance builds its own descriptions from them. The parts list takes its description
 * from the shared static table and refreshes its total through a hook of the base class.
 */
#include "app/equipment/lineas_averias_equi.h"

#include <utility>

#include "app/calc/calc_datos.h"
#include "app/kit/descripciones_lineas.h"
#include "common/controles_fecha.h"

namespace equipos {

namespace {

using kit::TDescripcionLineas;
using TClaseAver = kit::TColumnaLinea::TClase;

}  // namespace

std::vector<kit::TColumnaLinea> ColumnasMaterialesEqui() {
  return kit::ColumnasMaterial({{"Fecha", TClaseAver::Fecha, "FECHA"},
                                {"Repuesto", TClaseAver::Texto, "REPUESTOS"},
                                {"Tipo", TClaseAver::Texto, "TIPO"},
                                {"Medida", TClaseAver::Texto, "MEDIDA"}});
}

// Sets the owner field and the labour formula, but neither the document field nor the need for an
// exit date: each caller adds what its own document requires, as TrabajoExternoAveriaEqui does
// with COD_AVERIA.
kit::TDescripcionLineas TrabajoExternoEqui(const char* tabla, const char* rejilla, const char* impuesto_mob) {
  TDescripcionLineas d = kit::DescripcionTrabajoExterno(tabla, rejilla,
                                                        {.tasa_dto_mob = "% Descto M.O.",
                                                         .descuento_mob = "Descuento M.O.",
                                                         .campo_impuesto_mob = impuesto_mob,
                                                         .tasa_dto_mat = "% Dscto. Mat.",
                                                         .total = "Total Rep. Externa"});
  d.campo_propietario = "COD_EQUIPO";
  d.mano_obra = ManoObraTrabajoExternoEqui;
  return d;
}

namespace {

// A breakdown labour line needs only its date; it starts with the default
// tax and keeps its notes height.
TDescripcionLineas ManoObraAveriaEqui() {
  TDescripcionLineas d = kit::DescripcionManoObra("HorRepAverEqui", "GridHorAverEqui", "HorasRepAverEqui");
  d.columnas = {{"Fecha", TClaseAver::Fecha, "FECHA"},
                {"Operario", TClaseAver::Texto, "S_OPERARIO"},
                {"Horas Trabajo", TClaseAver::Importe, "HORAS_TRABAJO"},
                {"Precio Hora", TClaseAver::Importe, "PRECIO_HORA"},
                {"Importe", TClaseAver::Importe, "IMPORTE"},
                {"% Descto.", TClaseAver::Tasa, "TIPO_DESCUENTO", "Descuentos"},
                {"Descuento", TClaseAver::Importe, "DESCUENTO"},
                {"Base Imponible", TClaseAver::Importe, "BASE_IMPONIBLE"},
                {"% Aplicado", TClaseAver::Tasa, "TIPO_IMPUESTO", "Impuestos"},
                {"Impuestos", TClaseAver::Importe, "IMPUESTOS"},
                {"Total", TClaseAver::Importe, "TOTAL"}};
  d.campo_documento = "COD_AVERIA";
  d.campo_propietario = "COD_EQUIPO";
  d.exige_importe = false;
  return d;
}

TDescripcionLineas MaterialesAveriaEqui() {
  TDescripcionLineas d = kit::DescripcionMateriales("RepuAveriasEqui", "GridRepuAverEqui", "RepuAverEqui",
                                                    ColumnasMaterialesEqui());
  d.errorEditar = QStringLiteral("Error al editar Repuestos de Avería.");
  d.errorEliminar = QStringLiteral("Error al eliminar Repuestos de Avería.");
  d.vacia = QStringLiteral("La base de datos de Repuestos de Averías está vacía.");
  d.campo_documento = "COD_AVERIA";
  d.campo_propietario = "COD_EQUIPO";
  return d;
}

TDescripcionLineas TrabajoExternoAveriaEqui() {
  TDescripcionLineas d = TrabajoExternoEqui("RepExternaEqui", "GridTrabExtEqui", "TIPO_IMPUESTO_MOB");
  d.campo_documento = "COD_AVERIA";
  d.exige_fecha_salida = true;
  return d;
}

}  // namespace

// The document is held by reference and asked for its codes at each reading, so it must outlive
// the list.
TListaRepuestosAverEqui::TListaRepuestosAverEqui(const calc::CalcContext& ctx, kit::IDocumentoLineas& documento,
                                                 app::lists::TPageState& estado, QString rutaIni)
    : kit::TListaLineas(ctx, documento,
                        DescripcionLineasAveriaEqui(TTipoLineasAveriaEqui::Materiales), estado, std::move(rutaIni)),
      documento_(documento) {}

void TListaRepuestosAverEqui::AccionesPropias(bool /*activas*/) {
  calc::TConsulta q(Ctx(), calc::TBase::Principal,
                    {"Select SUM(Total) as Totales Into Memory DbTabla From RepuAveriasEqui",
                     "Where Cod_Equipo = :CodEqui and Cod_Averia = :CodAver"});
  q.Param("CodEqui").SetAsInteger(documento_.Propietario().codigo);
  q.Param("CodAver").SetAsInteger(documento_.Documento());
  q.Abrir();
  const engine::TField& total = q.Campo("Totales");
  // SUM over no rows gives NULL, which leaves the label empty; lines that add up to 0 still show a
  // formatted zero.
  Estado().PonerTexto(QStringLiteral("LblTotalMateriales"),
                      total.IsNull() ? QString() : common::FormatearImporte(calc::Numero(total)));
}

app::shell::TLineMoney ManoObraTrabajoExternoEqui(double horas, double precio, double importe, double dto,
                                                  double imp) {
  // One factor without the other cancels the typed amount: 3 hours at price 0 with 50 typed gives
  // 0, while 0 hours at price 0 keeps the 50. With both above 0 the amount goes on untouched, for
  // the kit to work out.
  if (!(horas > 0 && precio > 0) && (horas != 0 || precio != 0)) importe = 0;
  return kit::ImportesManoObra(horas, precio, importe, dto, imp);
}

const kit::TDescripcionLineas& DescripcionLineasAveriaEqui(TTipoLineasAveriaEqui tipo) {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The enum value is the index, so the array must keep the order of TTipoLineasAveriaEqui.
  static const TDescripcionLineas descripciones[] = {ManoObraAveriaEqui(), MaterialesAveriaEqui(),
                                                     TrabajoExternoAveriaEqui()};
  return descripciones[static_cast<int>(tipo)];
}

}  // namespace equipos
