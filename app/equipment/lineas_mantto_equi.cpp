#include "app/equipment/lineas_mantto_equi.h"

#include "app/equipment/lineas_averias_equi.h"

namespace equipos {

namespace {

using kit::TDescripcionLineas;
using TClaseEqui = kit::TColumnaLinea::TClase;

// A new maintenance labour line starts without a tax; its amount is the
// amount typed and an edit leaves MODIFICADO alone; the list keeps no notes
// height.
TDescripcionLineas ManoObraManttoEqui() {
  TDescripcionLineas d{"HorRepManttoEqui",
                       "GridHorManttoEqui",
                       nullptr,
                       "NOTAS",
                       "Fecha",
                       true,
                       QStringLiteral("Error al editar Horas Trabajadas."),
                       QStringLiteral("Error al eliminar Horas Trabajadas."),
                       QStringLiteral("La base de datos de Horas Trabajadas está vacía."),
                       kit::ColumnasManoObra(), kit::EtiquetasManoObra()};
  d.totales = kit::TTotalesLineas::ManoObra;
  d.campo_propietario = "COD_EQUIPO";
  d.impuesto_por_defecto = false;
  d.mano_obra = kit::ImportesImporteTecleado;
  d.marca_modificado = false;
  return d;
}

TDescripcionLineas MaterialesManttoEqui() {
  TDescripcionLineas d{"RepuManttoEqui",
                       "GridMatManttoEqui",
                       "RepuManttoEqui",
                       "NOTAS",
                       "Fecha",
                       true,
                       QStringLiteral("Error al editar Materiales."),
                       QStringLiteral("Error al eliminar Materiales."),
                       QStringLiteral("La base de datos de Materiales está vacía."),
                       {{"Fecha", TClaseEqui::Fecha, "FECHA"},
                        {"Repuesto", TClaseEqui::Texto, "REPUESTOS"},
                        {"Tipo", TClaseEqui::Texto, "TIPO"},
                        {"Medida", TClaseEqui::Texto, "MEDIDA"},
                        {"Cantidad", TClaseEqui::Importe, "CANTIDAD"},
                        {"Precio", TClaseEqui::Importe, "PRECIO"},
                        {"Importe", TClaseEqui::Importe, "IMPORTE"},
                        {"% Dcto.", TClaseEqui::Tasa, "TIPO_DESCUENTO", "Descuentos"},
                        {"Descuento", TClaseEqui::Importe, "DESCUENTO"},
                        {"Base Imponible", TClaseEqui::Importe, "BASE_IMPONIBLE"},
                        {"% Aplicado", TClaseEqui::Tasa, "TIPO_IMPUESTO", "Impuestos"},
                        {"Impuestos", TClaseEqui::Importe, "IMPUESTOS"},
                        {"Total", TClaseEqui::Importe, "TOTAL"},
                        {"Proveedor", TClaseEqui::Texto, "S_PROVEEDOR"}},
                       {}};
  d.campo_propietario = "COD_EQUIPO";
  d.piezas = true;
  return d;
}

TDescripcionLineas TrabajoExternoManttoEqui() {
  TDescripcionLineas d{"RepExtManttoEqui",
                       "GridTrabExtMttoEqui",
                       nullptr,
                       "TRABAJO",
                       "Fecha_Ini",
                       false,
                       QStringLiteral("Error al editar Trabajos Externos."),
                       QStringLiteral("Error al eliminar Trabajos Externos."),
                       QStringLiteral("La base de datos de Trabajos Externos está vacía."),
                       {{"Entrada", TClaseEqui::Fecha, "FECHA_INI"},
                        {"Salida", TClaseEqui::Fecha, "FECHA_FIN"},
                        {"Taller", TClaseEqui::Texto, "S_TALLER"},
                        {"Horas", TClaseEqui::Importe, "HORAS_TALLER"},
                        {"Precio Hora", TClaseEqui::Importe, "PRECIO_HORA"},
                        {"Importe M.O.", TClaseEqui::Importe, "IMPORTE_MOB"},
                        {"% Descto M.O.", TClaseEqui::Tasa, "TIPO_DESCTO_MOB", "Descuentos"},
                        {"Descuento M.O.", TClaseEqui::Importe, "DESCUENTO_MOB"},
                        {"Base Impo. M.O.", TClaseEqui::Importe, "BASE_IMPONIBLE_MOB"},
                        {"% Aplicado M.O.", TClaseEqui::Tasa, "TIPO_IMPU_MOB", "Impuestos"},
                        {"Impuestos M.O.", TClaseEqui::Importe, "IMPUESTOS_MOB"},
                        {"Total M.O.", TClaseEqui::Importe, "TOTAL_MOB"},
                        {"Importe Mat.", TClaseEqui::Importe, "IMPORTE_MAT"},
                        {"% Dscto. Mat.", TClaseEqui::Tasa, "TIPO_DESCTO_MAT", "Descuentos"},
                        {"Descto. Mat.", TClaseEqui::Importe, "DESCUENTO_MAT"},
                        {"Base Impo. Mat.", TClaseEqui::Importe, "BASE_IMPONIBLE_MAT"},
                        {"% Aplicado Mat.", TClaseEqui::Tasa, "TIPO_IMPU_MAT", "Impuestos"},
                        {"Impuestos Mat.", TClaseEqui::Importe, "IMPUESTOS_MAT"},
                        {"Total Mat.", TClaseEqui::Importe, "TOTAL_MAT"},
                        {"Total Rep. Externa", TClaseEqui::Importe, "TOTAL"}},
                       {"LblTotalHoras", "LblImporte", "LblDescuento", "LblBaseImpo", "LblImpuestos", "LblTotal",
                        "LblImporteMat", "LblDesctoMat", "LblBaseImpoMat", "LblImpuestosMat", "LblTotalMat"}};
  d.totales = kit::TTotalesLineas::TrabajoExterno;
  d.campo_propietario = "COD_EQUIPO";
  d.tipo_descuento = "TIPO_DESCTO_MOB";
  d.tipo_impuesto = "TIPO_IMPU_MOB";
  d.mano_obra = ManoObraTrabajoExternoEqui;
  return d;
}

}  // namespace

const kit::TDescripcionLineas& DescripcionLineasManttoEqui(TTipoLineasManttoEqui tipo) {
  static const TDescripcionLineas descripciones[] = {ManoObraManttoEqui(), MaterialesManttoEqui(),
                                                     TrabajoExternoManttoEqui()};
  return descripciones[static_cast<int>(tipo)];
}

}  // namespace equipos
