/*
 * Holds two fixed tables of database names that the migration levels refer to, and hands each out
 * as a read-only view. One lists names that are absent, with the level concerned and what happens
 * there as a result; the other lists the table and column names in use, grouped by level. No
 * database is opened and nothing is checked here: the lists are plain data for whoever asks. Code
 * that changes a column name in a level has to keep them in step by hand.
 */
#include "app/migration/nombres_ausentes.h"

#include <array>

namespace migracion {

// An entry reads as table, column, level and consequence. The level is text because one entry can
// cover several, as "37, 105" does for IMPORTE_MOB of Averias. An empty column means the whole
// table is meant, as with Operarios at level 65, and one entry names an index, Orden_Marca, marked
// as such inside the column text. Code that takes the column as a real field name must allow for
// both forms. The same table can have entries at different levels with different effects: DatosTec
// appears at 3 and at 47.
std::span<const TNombreAusente> NombresAusentes() {
  // Static storage is what makes the returned span valid after the function ends; a plain local
  // array would leave it pointing at dead memory. The element type and count are deduced from the
  // entries, so a new one needs no size to be updated, though each must be written as a
  // TNombreAusente for the deduction to work.
  static constexpr std::array kAusentes{
      TNombreAusente{"DatosTec", "MEDIDA_NEU", "3", "no size is found: the tyres keep theirs"},
      TNombreAusente{"ProxMantto1", "HORASPROXMANTTO", "6", "the assignment is skipped"},
      TNombreAusente{"ProxMantto1", "FECHA", "6", "the assignment is skipped"},
      TNombreAusente{"ProxMantto1", "KILOMETROS", "6", "the assignment is skipped"},
      TNombreAusente{"ProxMantto1", "HORAS", "6", "the assignment is skipped"},
      TNombreAusente{"ProxMantto1", "COD_MANTTO", "6", "the assignment is skipped"},
      TNombreAusente{"Conductores", "NOMBRE", "16", "nobody is found: the order keeps no operator"},
      TNombreAusente{"DatosTec", "COMBUSTIBLE", "47", "the vehicles' fuels are kept, not rebuilt"},
      TNombreAusente{"Operarios", "", "65", "only stamps: no worker to move"},
      TNombreAusente{"SaleCombusEqui", "", "103", "only stamps: no equipment fuel issue to move"},
      TNombreAusente{"SaleCombus", "ANIO", "103", "the assignment is skipped"},
      TNombreAusente{"SaleCombus", "EQUIPO", "103", "the assignment is skipped"},
      TNombreAusente{"SaleCombus", "COD_EQUI", "103", "the assignment is skipped"},
      TNombreAusente{"Matriculas", "EMPRE_SERV", "111", "the assignment is skipped"},
      TNombreAusente{"Matriculas", "S_EMPRE_SERV", "111", "the assignment is skipped"},
      TNombreAusente{"Matriculas", "EMPRE_MATRI", "111", "the assignment is skipped"},
      TNombreAusente{"Matriculas", "S_EMPRE_MATRI", "111", "the assignment is skipped"},
      TNombreAusente{"HistoControles", "S_EMPRESA", "124", "the assignment is skipped, S_EMPRE_SERV kept"},
      TNombreAusente{"Averias", "IMPORTE_MOB", "37, 105", "the assignment is skipped; 105 adds no labour line"},
      TNombreAusente{"Averias", "B_IMPO_MOB", "105", "no labour line is added"},
      TNombreAusente{"AveriasEqui", "ESTADO_AVER", "266", "the assignment is skipped; the history twin gets it"},
      TNombreAusente{"Averias", "IMPUESTOS_MOB", "105", "no labour line is added"},
      TNombreAusente{"DotacionEpi", "EQUIPO", "200, 219", "no item or issued row is found: the level changes nothing"},
      TNombreAusente{"DotacionEpi", "CANTIDAD", "200", "the assignment is skipped"},
      TNombreAusente{"ManttoEquipos", "OPERARIOS", "168", "the assignment is skipped: the labour line has no operator name"},
      TNombreAusente{"QManttoEqui", "ESTADO_EQUI", "198", "the assignment is skipped: the level changes nothing"},
      TNombreAusente{"Equipos1", "Orden_Marca (index)", "197", "the first equipment of a brand and model is the one of lowest code"},
      TNombreAusente{"Herramientas", "IMPORTE", "250", "the article's field stays empty"},
      TNombreAusente{"Herramientas", "CANTIDAD", "250", "the article's field stays empty"},
      TNombreAusente{"Herramientas", "PRECIO", "250", "the article's field stays empty"},
      TNombreAusente{"Herramientas", "REFERENCIA", "250", "the article's field stays empty"},
      TNombreAusente{"Herramientas", "MARCA", "250", "the article's field stays empty"},
      TNombreAusente{"Herramientas", "MODELO", "250", "the article's field stays empty"},
      TNombreAusente{"Herramientas", "TIPO", "250", "the article's field stays empty"},
      TNombreAusente{"Herramientas", "MEDIDA", "250", "the article's field stays empty"},
      TNombreAusente{"Herramientas", "PROVEEDOR", "250", "the article's field stays empty"},
      TNombreAusente{"Herramientas", "S_PROVEEDOR", "250", "the article's field stays empty"},
      TNombreAusente{"Herramientas", "FACTURA", "250", "the article's field stays empty"},
      TNombreAusente{"Herramientas", "NOTAS", "250", "the article's field stays empty"},
      TNombreAusente{"Herramientas", "ANVERSO", "250", "the article's field stays empty"},
      TNombreAusente{"Herramientas", "TIPO_DESCUENTO", "250", "the article's field stays empty"},
      TNombreAusente{"Herramientas", "DESCUENTO", "250", "the article's field stays empty"},
      TNombreAusente{"Herramientas", "BASE_IMPONIBLE", "250", "the article's field stays empty"},
      TNombreAusente{"Herramientas", "TIPO_IMPUESTO", "250", "the article's field stays empty"},
      TNombreAusente{"Herramientas", "IMPUESTOS", "250", "the article's field stays empty"},
      TNombreAusente{"Herramientas", "TOTAL", "250", "the article's field stays empty"},
  };
  // The array converts to a span over its elements without copying them, so repeated calls give a
  // view of the same data.
  return kAusentes;
}

// An entry is a table and a column, with no level of its own: the level is told just by the
// comment heading its group. The groups are not in ascending order, and a name needed by several
// groups may be repeated, as ESTADO of Averias is under 3-49 and under 167 to 180, so a caller
// must not take the entries as unique or sorted. An empty column, as for CaducaPerCon and
// CaducaTarCon, stands for the table alone.
std::span<const TNombreUsado> NombresUsados() {
  // Static for the same reason as the list above: the span handed out refers to this array.
  // Columns are written in upper case, while some queries in the levels spell them in mixed case,
  // such as Cod_Averia for COD_AVERIA, so matching the list against query text has to disregard
  // case. When a level starts to use another column, its entry belongs in that level's group; for
  // instance, TOTAL_REP_EXT of HistoAverias sits under 234, 238, 245 because the breakdown totals
  // write it.
  static constexpr std::array kUsados{
      // 3-49
      TNombreUsado{"DatosTec", "MATRICULA"}, TNombreUsado{"Neumaticos", "MEDIDA"}, TNombreUsado{"Ruedas", "S_MEDIDA_NEU"},
      TNombreUsado{"Ruedas", "MEDIDA_NEU"}, TNombreUsado{"Averias", "ESTADO"}, TNombreUsado{"Intervalos", "TAREA"},
      TNombreUsado{"Intervalos", "TAREA_S"}, TNombreUsado{"ProxMantto1", "TAREA"}, TNombreUsado{"ProxMantto1", "FECHAPROXMANTTO"},
      TNombreUsado{"ProxMantto1", "KMPROXMANTTO"}, TNombreUsado{"ProxMantto", "COD_TAREA"}, TNombreUsado{"ProxMantto", "HORASPROXMANTTO"},
      TNombreUsado{"HistoRuedas", "FECHA_SUSTI"}, TNombreUsado{"HistoRuedas", "KM_SUSTI"}, TNombreUsado{"HistoRuedas", "S_MARCA_NEU"},
      TNombreUsado{"HistoRuedas", "S_MATRICULA"}, TNombreUsado{"HistoRuedas", "IMPORTE_MAT"}, TNombreUsado{"HistoRuedas", "S_MEDIDA_NEU"},
      TNombreUsado{"HistoRuedas", "ESTADO_1"}, TNombreUsado{"HistoRuedas", "S_MARCA_VEHI"}, TNombreUsado{"HistoRuedas", "S_MODELO_VEHI"},
      TNombreUsado{"Averias", "MATERIALES"}, TNombreUsado{"Averias", "TOTAL_REP"}, TNombreUsado{"Averias", "ESTADO_AVER"},
      TNombreUsado{"RepuAverias", "REPUESTOS"}, TNombreUsado{"RepuAverias", "BASE_IMPONIBLE"}, TNombreUsado{"SalidaRep", "S_MATRI_VEHI"},
      TNombreUsado{"SalidaRep", "MATRI_VEHI"}, TNombreUsado{"HistoSaleRep", "S_MATRI_VEHI"}, TNombreUsado{"HistoSaleRep", "MATRI_VEHI"},
      TNombreUsado{"SalidaRep", "COD_AVERIA"}, TNombreUsado{"RepuAverias", "NOTAS"}, TNombreUsado{"RecepRep", "PEDIDO_POR"},
      TNombreUsado{"PedidoRep", "OPERARIO"}, TNombreUsado{"PedidoRep", "PROVEEDOR"}, TNombreUsado{"Repuestos", "COD_PROVEEDOR"},
      TNombreUsado{"Repuestos", "REFERENCIA"}, TNombreUsado{"RecepRep", "COD_ARTICULO"}, TNombreUsado{"HistoControles", "COD_UNIDAD"},
      TNombreUsado{"SaleCombus", "S_TIPO_VEHI"}, TNombreUsado{"Matriculas", "S_TIPOVEHI"}, TNombreUsado{"Intervalos", "S_TIPOVEHI"},
      TNombreUsado{"StockMinRep", "STOCK_MINIMO"}, TNombreUsado{"DatosControles", "S_EMPRE_SERV"}, TNombreUsado{"EmpreServ", "EMPRESA"},
      TNombreUsado{"DatosEpi", "COD_EQUIPO"}, TNombreUsado{"KmRemolques", "COD_REMOL"}, TNombreUsado{"Remolques", "COD_MATRI"},
      TNombreUsado{"IntervalosMantto", "S_TAREA"}, TNombreUsado{"RepExterna", "IMPORTE_MOB"}, TNombreUsado{"RepExterna", "S_TALLER"},
      TNombreUsado{"TrabajosEqui", "HORAS_ACTUAL"}, TNombreUsado{"TrabajosEqui", "FECHA_INI"}, TNombreUsado{"Equipos1", "HORAS_TRABAJO"},
      TNombreUsado{"HorasRepAver", "S_MATRICULA"}, TNombreUsado{"SalidaRep", "S_GRUPO_REPU"}, TNombreUsado{"GruposRepu", "GRUPO"},
      TNombreUsado{"CombusVehi", "COD_COMBUS"}, TNombreUsado{"CombusVehi", "ORDEN_COMBUS"}, TNombreUsado{"Combustible", "S_COMBUSTIBLE1"},
      // 123
      TNombreUsado{"Conductores", "FECHA_EXP"}, TNombreUsado{"Conductores", "FECHA_RENOV"},
      TNombreUsado{"Conductores", "VALIDEZ"}, TNombreUsado{"Conductores", "CADUCA_PER_CON"},
      TNombreUsado{"CaducaPerCon", ""}, TNombreUsado{"CaducaTarCon", ""},
      // 130
      TNombreUsado{"Matriculas", "MATRICULA"}, TNombreUsado{"Matriculas", "ESTADO_VEHI"},
      TNombreUsado{"Equipos1", "MATRI_VEHI"}, TNombreUsado{"Equipos1", "I_ESTADO_VEHI"},
      // 151
      TNombreUsado{"Accidentes", "MATERIALES"}, TNombreUsado{"Accidentes", "IMPORTE_MAT"},
      TNombreUsado{"Accidentes", "TIPO_DESCTO_MAT"}, TNombreUsado{"Accidentes", "DESCUENTO_MAT"},
      TNombreUsado{"Accidentes", "BASE_IMPO_MAT"}, TNombreUsado{"Accidentes", "TIPO_IMPUESTO_MAT"},
      TNombreUsado{"Accidentes", "IMPUESTOS_MAT"}, TNombreUsado{"Accidentes", "TOTAL_MAT"},
      TNombreUsado{"Accidentes", "IMPORTE_MOB"}, TNombreUsado{"Accidentes", "TIPO_DESCTO_MOB"},
      TNombreUsado{"Accidentes", "DESCUENTO_MOB"}, TNombreUsado{"Accidentes", "BASE_IMPO_MOB"},
      TNombreUsado{"Accidentes", "TIPO_IMPUESTO_MOB"}, TNombreUsado{"Accidentes", "IMPUESTOS_MOB"},
      TNombreUsado{"Accidentes", "TOTAL_MOB"}, TNombreUsado{"RepuAccidentes", "ARTICULO"},
      TNombreUsado{"RepuAccidentes", "COD_ACCIDENTE"}, TNombreUsado{"RepuAccidentes", "TIPO_DESCUENTO"},
      TNombreUsado{"RepuAccidentes", "BASE_IMPONIBLE"}, TNombreUsado{"RepuAccidentes", "TIPO_IMPUESTO"},
      TNombreUsado{"HorasRepAccidentes", "COD_ACCIDENTE"}, TNombreUsado{"HorasRepAccidentes", "MARCA"},
      TNombreUsado{"HorasRepAccidentes", "MODELO"}, TNombreUsado{"HorasRepAccidentes", "IMPORTE"},
      // 252
      TNombreUsado{"Ruedas", "RUEDA_24"}, TNombreUsado{"Ruedas", "COD_LOCA_24"}, TNombreUsado{"Ruedas", "ESTADO_24"},
      TNombreUsado{"Ruedas", "ESTADO_1"},
      // 255, 259, 270
      TNombreUsado{"HojasRuta", "KM_FIN"}, TNombreUsado{"HojasRuta", "KM_INICIO"}, TNombreUsado{"HojasRuta", "RECORRIDO"},
      TNombreUsado{"HojasRuta", "KM_FIN_REMOL"}, TNombreUsado{"HojasRuta", "KM_INI_REMOL"},
      TNombreUsado{"HojasRuta", "RECORRIDO_REMOL"}, TNombreUsado{"IntervalosMantto", "APLICADO"},
      TNombreUsado{"HojasRuta", "INGRESOS"}, TNombreUsado{"HojasRuta", "GASTOS"}, TNombreUsado{"HojasRuta", "TOTAL"},
      TNombreUsado{"HistoRutas", "INGRESOS"}, TNombreUsado{"HistoRutas", "GASTOS"}, TNombreUsado{"HistoRutas", "TOTAL"},
      // 268, 271, 272
      TNombreUsado{"RecepRep", "RECIBIDO_POR"}, TNombreUsado{"RecepRep", "S_RECIBIDO_POR"},
      TNombreUsado{"Conductores", "CONDUCTOR"}, TNombreUsado{"Conductores", "CARGO"},
      TNombreUsado{"Conductores", "S_CARGO"}, TNombreUsado{"DatosEpi", "PERSONAL"}, TNombreUsado{"DatosEpi", "CARGO"},
      TNombreUsado{"DatosEpi", "S_CARGO"}, TNombreUsado{"CaducaEpi", "COD_PERSONAL"},
      TNombreUsado{"CaducaEpi", "CARGO"}, TNombreUsado{"CaducaEpi", "S_CARGO"},
      // 264, 276
      TNombreUsado{"Mantenimiento", "MATRICULA"}, TNombreUsado{"HistoRepuMantto", "S_ARTICULO"},
      TNombreUsado{"HistoRepuMantto", "REPUESTOS"}, TNombreUsado{"HistoRepuMantto", "ARTI_REPU"},
      // 254, 261, 265-267, 273-275, 277, 278
      TNombreUsado{"Combustible", "KM_ACTUAL1"}, TNombreUsado{"Combustible", "KM_ANTERIOR1"}, TNombreUsado{"Combustible", "H_ACTUAL1"}, TNombreUsado{"Combustible", "H_ANTERIOR1"}, TNombreUsado{"Combustible", "CANTIDAD1"}, TNombreUsado{"Combustible", "RECORRIDO_1"}, TNombreUsado{"Combustible", "HORAS_TRABAJO_1"}, TNombreUsado{"Combustible", "CONSUMO_MEDIO_KM_1"}, TNombreUsado{"Combustible", "CONSUMO_MEDIO_H_1"}, TNombreUsado{"Combustible", "KM_ACTUAL2"}, TNombreUsado{"Combustible", "KM_ANTERIOR2"}, TNombreUsado{"Combustible", "H_ACTUAL2"}, TNombreUsado{"Combustible", "H_ANTERIOR2"}, TNombreUsado{"Combustible", "CANTIDAD2"}, TNombreUsado{"Combustible", "RECORRIDO_2"}, TNombreUsado{"Combustible", "HORAS_TRABAJO_2"}, TNombreUsado{"Combustible", "CONSUMO_MEDIO_KM_2"}, TNombreUsado{"Combustible", "CONSUMO_MEDIO_H_2"}, TNombreUsado{"Combustible", "KM_ACTUAL3"}, TNombreUsado{"Combustible", "KM_ANTERIOR3"}, TNombreUsado{"Combustible", "H_ACTUAL3"}, TNombreUsado{"Combustible", "H_ANTERIOR3"}, TNombreUsado{"Combustible", "CANTIDAD3"}, TNombreUsado{"Combustible", "RECORRIDO_3"}, TNombreUsado{"Combustible", "HORAS_TRABAJO_3"}, TNombreUsado{"Combustible", "CONSUMO_MEDIO_KM_3"}, TNombreUsado{"Combustible", "CONSUMO_MEDIO_H_3"},
      TNombreUsado{"ManttoEquipos", "COD_EQUIPO"}, TNombreUsado{"ManttoEquipos", "TOTAL_MOB"}, TNombreUsado{"ManttoEquipos", "TOTAL_MAT"}, TNombreUsado{"ManttoEquipos", "TOTAL"},
      TNombreUsado{"HorRepManttoEqui", "COD_MANTTO"}, TNombreUsado{"HorRepManttoEqui", "COD_EQUIPO"}, TNombreUsado{"HorRepManttoEqui", "TOTAL"},
      TNombreUsado{"RepuManttoEqui", "COD_MANTTO"}, TNombreUsado{"RepuManttoEqui", "COD_EQUIPO"}, TNombreUsado{"RepuManttoEqui", "TOTAL"},
      TNombreUsado{"AveriasEqui", "ESTADO"},
      TNombreUsado{"HistoAverEqui", "ESTADO"}, TNombreUsado{"HistoAverEqui", "ESTADO_AVER"}, TNombreUsado{"HistoAverEqui", "GRUPO_AVERIAS"}, TNombreUsado{"HistoAverEqui", "S_GRUPO_AVERIAS"}, TNombreUsado{"HistoAverEqui", "S_MATRI_EQUI"}, TNombreUsado{"HistoAverEqui", "FECHAINICIO"}, TNombreUsado{"HistoAverEqui", "COD_AVERIA"}, TNombreUsado{"HistoAverEqui", "COD_EQUIPO"},
      TNombreUsado{"HistoGrupAverReali", "S_MATRICULA"}, TNombreUsado{"HistoGrupAverReali", "GRUPO_AVERIA"}, TNombreUsado{"HistoGrupAverReali", "S_GRUPO_AVERIA"}, TNombreUsado{"HistoGrupAverReali", "FECHA"}, TNombreUsado{"HistoGrupAverReali", "COD_AVERIA"}, TNombreUsado{"HistoGrupAverReali", "COD_EQUIPO"},
      TNombreUsado{"HistoRepuAver", "FECHA"},
      TNombreUsado{"HistoAverias", "FECHAINICIO"},
      TNombreUsado{"HistoCombustible", "KM_ACTUAL1"}, TNombreUsado{"HistoCombustible", "KM_ANTERIOR1"}, TNombreUsado{"HistoCombustible", "H_ACTUAL1"}, TNombreUsado{"HistoCombustible", "H_ANTERIOR1"}, TNombreUsado{"HistoCombustible", "CANTIDAD1"}, TNombreUsado{"HistoCombustible", "RECORRIDO_1"}, TNombreUsado{"HistoCombustible", "HORAS_TRABAJO_1"}, TNombreUsado{"HistoCombustible", "CONSUMO_MEDIO_KM_1"}, TNombreUsado{"HistoCombustible", "CONSUMO_MEDIO_H_1"}, TNombreUsado{"HistoCombustible", "KM_ACTUAL2"}, TNombreUsado{"HistoCombustible", "KM_ANTERIOR2"}, TNombreUsado{"HistoCombustible", "H_ACTUAL2"}, TNombreUsado{"HistoCombustible", "H_ANTERIOR2"}, TNombreUsado{"HistoCombustible", "CANTIDAD2"}, TNombreUsado{"HistoCombustible", "RECORRIDO_2"}, TNombreUsado{"HistoCombustible", "HORAS_TRABAJO_2"}, TNombreUsado{"HistoCombustible", "CONSUMO_MEDIO_KM_2"}, TNombreUsado{"HistoCombustible", "CONSUMO_MEDIO_H_2"}, TNombreUsado{"HistoCombustible", "KM_ACTUAL3"}, TNombreUsado{"HistoCombustible", "KM_ANTERIOR3"}, TNombreUsado{"HistoCombustible", "H_ACTUAL3"}, TNombreUsado{"HistoCombustible", "H_ANTERIOR3"}, TNombreUsado{"HistoCombustible", "CANTIDAD3"}, TNombreUsado{"HistoCombustible", "RECORRIDO_3"}, TNombreUsado{"HistoCombustible", "HORAS_TRABAJO_3"}, TNombreUsado{"HistoCombustible", "CONSUMO_MEDIO_KM_3"}, TNombreUsado{"HistoCombustible", "CONSUMO_MEDIO_H_3"},
      TNombreUsado{"Facturas", "S_IMPUTADA"}, TNombreUsado{"Facturas", "S_TIPO_IMPU"}, TNombreUsado{"Facturas", "IMPORTE_PAR"}, TNombreUsado{"Facturas", "DESCUENTO_PAR"}, TNombreUsado{"Facturas", "BASE_IMPO_PAR"}, TNombreUsado{"Facturas", "IMPUESTOS_PAR"}, TNombreUsado{"Facturas", "TOTAL_PAR"},
      TNombreUsado{"DepoCombus", "CODIGO"}, TNombreUsado{"DepoCombus", "COMBUSTIBLE"}, TNombreUsado{"DepoCombus", "DEPOSITO"},
      TNombreUsado{"CombusEqui", "DEPOSITO1"}, TNombreUsado{"CombusEqui", "COMBUSTIBLE1"}, TNombreUsado{"CombusEqui", "S_COMBUSTIBLE1"}, TNombreUsado{"CombusEqui", "S_DEPOSITO1"}, TNombreUsado{"CombusEqui", "DEPOSITO2"}, TNombreUsado{"CombusEqui", "COMBUSTIBLE2"}, TNombreUsado{"CombusEqui", "S_COMBUSTIBLE2"}, TNombreUsado{"CombusEqui", "S_DEPOSITO2"}, TNombreUsado{"CombusEqui", "DEPOSITO3"}, TNombreUsado{"CombusEqui", "COMBUSTIBLE3"}, TNombreUsado{"CombusEqui", "S_COMBUSTIBLE3"}, TNombreUsado{"CombusEqui", "S_DEPOSITO3"},
      TNombreUsado{"SaleCombus", "COD_DEPOSITO"}, TNombreUsado{"SaleCombus", "DEPOSITO"},
      TNombreUsado{"OtrasDevoRep", "TIPO_IMPUESTO"}, TNombreUsado{"OtrasDevoRep", "DESCUENTO"}, TNombreUsado{"OtrasDevoRep", "IMPORTE"}, TNombreUsado{"OtrasDevoRep", "TIPO_DESCUENTO"},
      TNombreUsado{"Descuentos", "CODIGO"}, TNombreUsado{"Descuentos", "DESCUENTO"},
      // 247, 251, 248, 249, 260
      TNombreUsado{"IntervalosMantto", "MATRICULA"}, TNombreUsado{"IntervalosMantto", "TIPO_VEHI"},
      TNombreUsado{"IntervalosMantto", "S_TIPOVEHI"}, TNombreUsado{"IntervalosMantto", "MARCA"},
      TNombreUsado{"IntervalosMantto", "MODELO"}, TNombreUsado{"IntervalosMantto", "S_MARCA"},
      TNombreUsado{"IntervalosMantto", "S_MODELO"}, TNombreUsado{"IntervalosMantto", "S_MATRICULA"},
      TNombreUsado{"Equipos1", "COD_EQUIPO"}, TNombreUsado{"Equipos1", "MATRI_EQUI"},
      TNombreUsado{"HistoEquipos", "COD_EQUIPO"}, TNombreUsado{"HistoEquipos", "MATRI_EQUI"},
      TNombreUsado{"SalidaRep", "EQUIPO"}, TNombreUsado{"SalidaRep", "COD_EQUIPO"},
      TNombreUsado{"SalidaRep", "MATRI_EQUI"}, TNombreUsado{"SalidaRep", "S_MATRI_EQUI"},
      TNombreUsado{"HistoSaleRep", "EQUIPO"}, TNombreUsado{"HistoSaleRep", "COD_EQUIPO"},
      TNombreUsado{"HistoSaleRep", "MATRI_EQUI"}, TNombreUsado{"HistoSaleRep", "S_MATRI_EQUI"},
      TNombreUsado{"Averias", "GRUPO_AVERIAS"}, TNombreUsado{"Averias", "S_GRUPO_AVERIAS"},
      TNombreUsado{"Averias", "FECHAINICIO"}, TNombreUsado{"Averias", "S_MATRICULA"},
      TNombreUsado{"GrupoAveriaRealizada", "GRUPO_AVERIA"}, TNombreUsado{"GrupoAveriaRealizada", "S_GRUPO_AVERIA"},
      TNombreUsado{"GrupoAveriaRealizada", "MATRICULA"}, TNombreUsado{"GrupoAveriaRealizada", "S_MATRICULA"},
      TNombreUsado{"GrupoAveriaRealizada", "FECHA"}, TNombreUsado{"GrupoAveriaRealizada", "COD_AVERIA"},
      // 257, 258, 262
      TNombreUsado{"RepuMantto", "REPUESTOS"}, TNombreUsado{"RepuMantto", "COD_ARTICULO"},
      TNombreUsado{"RepuMantto", "S_ARTICULO"}, TNombreUsado{"RepuMantto", "ARTI_REPU"},
      TNombreUsado{"SaleCombus", "TIPO_DESCUENTO"}, TNombreUsado{"SaleCombus", "IMPORTE"},
      TNombreUsado{"SaleCombus", "TOTAL"}, TNombreUsado{"HistoSaleCombus", "TIPO_DESCUENTO"},
      TNombreUsado{"HistoSaleCombus", "IMPORTE"}, TNombreUsado{"HistoSaleCombus", "TOTAL"},
      TNombreUsado{"Combustible", "TIPO_DESCUENTO_1"}, TNombreUsado{"Combustible", "IMPORTE1"}, TNombreUsado{"Combustible", "TOTAL_1"}, TNombreUsado{"Combustible", "TIPO_DESCUENTO_2"}, TNombreUsado{"Combustible", "IMPORTE2"}, TNombreUsado{"Combustible", "TOTAL_2"}, TNombreUsado{"Combustible", "TIPO_DESCUENTO_3"}, TNombreUsado{"Combustible", "IMPORTE3"}, TNombreUsado{"Combustible", "TOTAL_3"},
      TNombreUsado{"HistoCombustible", "TIPO_DESCUENTO_1"}, TNombreUsado{"HistoCombustible", "IMPORTE1"}, TNombreUsado{"HistoCombustible", "TOTAL_1"}, TNombreUsado{"HistoCombustible", "TIPO_DESCUENTO_2"}, TNombreUsado{"HistoCombustible", "IMPORTE2"}, TNombreUsado{"HistoCombustible", "TOTAL_2"}, TNombreUsado{"HistoCombustible", "TIPO_DESCUENTO_3"}, TNombreUsado{"HistoCombustible", "IMPORTE3"}, TNombreUsado{"HistoCombustible", "TOTAL_3"},
      TNombreUsado{"CombusRuta", "TIPO_DESCUENTO_1"}, TNombreUsado{"CombusRuta", "IMPORTE1"}, TNombreUsado{"CombusRuta", "TOTAL_1"}, TNombreUsado{"CombusRuta", "TIPO_DESCUENTO_2"}, TNombreUsado{"CombusRuta", "IMPORTE2"}, TNombreUsado{"CombusRuta", "TOTAL_2"}, TNombreUsado{"CombusRuta", "TIPO_DESCUENTO_3"}, TNombreUsado{"CombusRuta", "IMPORTE3"}, TNombreUsado{"CombusRuta", "TOTAL_3"},
      TNombreUsado{"HistoCombusRuta", "TIPO_DESCUENTO_1"}, TNombreUsado{"HistoCombusRuta", "IMPORTE1"}, TNombreUsado{"HistoCombusRuta", "TOTAL_1"}, TNombreUsado{"HistoCombusRuta", "TIPO_DESCUENTO_2"}, TNombreUsado{"HistoCombusRuta", "IMPORTE2"}, TNombreUsado{"HistoCombusRuta", "TOTAL_2"}, TNombreUsado{"HistoCombusRuta", "TIPO_DESCUENTO_3"}, TNombreUsado{"HistoCombusRuta", "IMPORTE3"}, TNombreUsado{"HistoCombusRuta", "TOTAL_3"},
      TNombreUsado{"CombusEqui", "TIPO_DESCUENTO_1"}, TNombreUsado{"CombusEqui", "IMPORTE1"}, TNombreUsado{"CombusEqui", "TOTAL_1"}, TNombreUsado{"CombusEqui", "TIPO_DESCUENTO_2"}, TNombreUsado{"CombusEqui", "IMPORTE2"}, TNombreUsado{"CombusEqui", "TOTAL_2"}, TNombreUsado{"CombusEqui", "TIPO_DESCUENTO_3"}, TNombreUsado{"CombusEqui", "IMPORTE3"}, TNombreUsado{"CombusEqui", "TOTAL_3"},
      TNombreUsado{"HistoCombusEqui", "TIPO_DESCUENTO_1"}, TNombreUsado{"HistoCombusEqui", "IMPORTE1"}, TNombreUsado{"HistoCombusEqui", "TOTAL_1"}, TNombreUsado{"HistoCombusEqui", "TIPO_DESCUENTO_2"}, TNombreUsado{"HistoCombusEqui", "IMPORTE2"}, TNombreUsado{"HistoCombusEqui", "TOTAL_2"}, TNombreUsado{"HistoCombusEqui", "TIPO_DESCUENTO_3"}, TNombreUsado{"HistoCombusEqui", "IMPORTE3"}, TNombreUsado{"HistoCombusEqui", "TOTAL_3"},
      // 234, 238, 245
      TNombreUsado{"HistoHorRepMantto", "COD_MANTTO"}, TNombreUsado{"HistoHorRepMantto", "MATRICULA"},
      TNombreUsado{"HistoRepuMantto", "COD_MANTTO"}, TNombreUsado{"HistoRepuMantto", "MATRICULA"},
      TNombreUsado{"HistoMantto", "COD_MANTTO"}, TNombreUsado{"HistoMantto", "MATRICULA"},
      TNombreUsado{"HistoMantto", "TOTAL_MOB"}, TNombreUsado{"HistoMantto", "TOTAL_MAT"},
      TNombreUsado{"HistoMantto", "TOTAL_MANTTO"}, TNombreUsado{"HistoHorRepAver", "COD_AVERIA"},
      TNombreUsado{"HistoHorRepAver", "MATRICULA"}, TNombreUsado{"HistoRepuAver", "COD_AVERIA"},
      TNombreUsado{"HistoRepuAver", "MATRICULA"}, TNombreUsado{"HistoRepExterna", "COD_AVERIA"},
      TNombreUsado{"HistoRepExterna", "MATRICULA"}, TNombreUsado{"HistoRepExterna", "TOTAL"},
      TNombreUsado{"HistoAverias", "COD_AVERIA"}, TNombreUsado{"HistoAverias", "MATRICULA"},
      TNombreUsado{"HistoAverias", "TOTAL_MOB"}, TNombreUsado{"HistoAverias", "TOTAL_MAT"},
      TNombreUsado{"HistoAverias", "TOTAL_REP_EXT"}, TNombreUsado{"HistoAverias", "TOTAL_REP"},
      TNombreUsado{"HistoGastosRuta", "CANTIDAD"}, TNombreUsado{"HistoGastosRuta", "PRECIO"},
      TNombreUsado{"HistoGastosRuta", "IMPORTE"}, TNombreUsado{"HistoGastosRuta", "TIPO_IMPUESTO"},
      TNombreUsado{"HistoGastosRuta", "IMPUESTOS"}, TNombreUsado{"HistoGastosRuta", "TOTAL"},
      TNombreUsado{"AveriasEqui", "COD_EQUIPO"}, TNombreUsado{"AveriasEqui", "TOTAL_MOB"},
      TNombreUsado{"AveriasEqui", "TOTAL_MAT"}, TNombreUsado{"AveriasEqui", "TOT_MOB_REP_EXT"},
      TNombreUsado{"AveriasEqui", "TOT_MAT_REP_EXT"}, TNombreUsado{"AveriasEqui", "TOTAL_REP"},
      TNombreUsado{"HorRepAverEqui", "COD_AVERIA"}, TNombreUsado{"HorRepAverEqui", "COD_EQUIPO"},
      TNombreUsado{"HorRepAverEqui", "TOTAL"}, TNombreUsado{"RepuAveriasEqui", "COD_AVERIA"},
      TNombreUsado{"RepuAveriasEqui", "COD_EQUIPO"}, TNombreUsado{"RepuAveriasEqui", "TOTAL"},
      TNombreUsado{"RepExternaEqui", "COD_AVERIA"}, TNombreUsado{"RepExternaEqui", "COD_EQUIPO"},
      TNombreUsado{"RepExternaEqui", "TOTAL_MOB"}, TNombreUsado{"RepExternaEqui", "TOTAL_MAT"},
      TNombreUsado{"HistoHorRepMantto", "IMPORTE"}, TNombreUsado{"HistoHorRepMantto", "TIPO_DESCUENTO"}, TNombreUsado{"HistoHorRepMantto", "DESCUENTO"}, TNombreUsado{"HistoHorRepMantto", "BASE_IMPONIBLE"}, TNombreUsado{"HistoHorRepMantto", "TIPO_IMPUESTO"}, TNombreUsado{"HistoHorRepMantto", "IMPUESTOS"}, TNombreUsado{"HistoHorRepMantto", "TOTAL"},
      TNombreUsado{"HistoRepuMantto", "IMPORTE"}, TNombreUsado{"HistoRepuMantto", "TIPO_DESCUENTO"}, TNombreUsado{"HistoRepuMantto", "DESCUENTO"}, TNombreUsado{"HistoRepuMantto", "BASE_IMPONIBLE"}, TNombreUsado{"HistoRepuMantto", "TIPO_IMPUESTO"}, TNombreUsado{"HistoRepuMantto", "IMPUESTOS"}, TNombreUsado{"HistoRepuMantto", "TOTAL"},
      TNombreUsado{"HistoHorRepAver", "IMPORTE"}, TNombreUsado{"HistoHorRepAver", "TIPO_DESCUENTO"}, TNombreUsado{"HistoHorRepAver", "DESCUENTO"}, TNombreUsado{"HistoHorRepAver", "BASE_IMPONIBLE"}, TNombreUsado{"HistoHorRepAver", "TIPO_IMPUESTO"}, TNombreUsado{"HistoHorRepAver", "IMPUESTOS"}, TNombreUsado{"HistoHorRepAver", "TOTAL"},
      TNombreUsado{"HistoRepuAver", "IMPORTE"}, TNombreUsado{"HistoRepuAver", "TIPO_DESCUENTO"}, TNombreUsado{"HistoRepuAver", "DESCUENTO"}, TNombreUsado{"HistoRepuAver", "BASE_IMPONIBLE"}, TNombreUsado{"HistoRepuAver", "TIPO_IMPUESTO"}, TNombreUsado{"HistoRepuAver", "IMPUESTOS"}, TNombreUsado{"HistoRepuAver", "TOTAL"},
      TNombreUsado{"HistoRepExterna", "IMPORTE_MOB"}, TNombreUsado{"HistoRepExterna", "TIPO_DESCTO_MOB"}, TNombreUsado{"HistoRepExterna", "DESCUENTO_MOB"}, TNombreUsado{"HistoRepExterna", "BASE_IMPONIBLE_MOB"}, TNombreUsado{"HistoRepExterna", "TIPO_IMPU_MOB"}, TNombreUsado{"HistoRepExterna", "IMPUESTOS_MOB"}, TNombreUsado{"HistoRepExterna", "TOTAL_MOB"},
      TNombreUsado{"HistoRepExterna", "IMPORTE_MAT"}, TNombreUsado{"HistoRepExterna", "TIPO_DESCTO_MAT"}, TNombreUsado{"HistoRepExterna", "DESCUENTO_MAT"}, TNombreUsado{"HistoRepExterna", "BASE_IMPONIBLE_MAT"}, TNombreUsado{"HistoRepExterna", "TIPO_IMPU_MAT"}, TNombreUsado{"HistoRepExterna", "IMPUESTOS_MAT"}, TNombreUsado{"HistoRepExterna", "TOTAL_MAT"},
      // 237, 239, 240
      TNombreUsado{"EntraRep", "ARTICULO"}, TNombreUsado{"EntraRep", "REFERENCIA"},
      TNombreUsado{"EntraRep", "COD_ARTICULO"}, TNombreUsado{"StockRep", "ARTICULO"},
      TNombreUsado{"StockRep", "REFERENCIA"}, TNombreUsado{"StockRep", "CODIGO"},
      TNombreUsado{"Matriculas", "KILOMETROS"}, TNombreUsado{"Matriculas", "TOTAL_HORAS"},
      TNombreUsado{"Matriculas", "CONTROL_MANTTO"}, TNombreUsado{"HistoMatriculas", "KILOMETROS"},
      TNombreUsado{"HistoMatriculas", "TOTAL_HORAS"}, TNombreUsado{"HistoMatriculas", "CONTROL_MANTTO"},
      // 242, 243
      TNombreUsado{"Matriculas", "EMPRESA"}, TNombreUsado{"Matriculas", "S_EMPRESA"}, TNombreUsado{"Matriculas", "MARCA"},
      TNombreUsado{"Matriculas", "S_MARCA"}, TNombreUsado{"Matriculas", "MODELO"}, TNombreUsado{"Matriculas", "S_MODELO"},
      TNombreUsado{"Matriculas", "TIPO_VEHI"}, TNombreUsado{"Matriculas", "S_TIPOVEHI"},
      TNombreUsado{"CaducaControles", "MATRICULA"}, TNombreUsado{"CaducaControles", "EMPRE_MATRI"},
      TNombreUsado{"CaducaControles", "S_EMPRE_MATRI"}, TNombreUsado{"CaducaControles", "MARCA_VEHI"},
      TNombreUsado{"CaducaControles", "S_MARCA_VEHI"}, TNombreUsado{"CaducaControles", "MODELO_VEHI"},
      TNombreUsado{"CaducaControles", "S_MODELO_VEHI"}, TNombreUsado{"CaducaControles", "TIPO_VEHI"},
      TNombreUsado{"CaducaControles", "S_TIPO_VEHI"}, TNombreUsado{"DatosControles", "MATRICULA"},
      TNombreUsado{"DatosControles", "MARCA_VEHI"}, TNombreUsado{"DatosControles", "S_MARCA_VEHI"},
      TNombreUsado{"DatosControles", "MODELO_VEHI"}, TNombreUsado{"DatosControles", "S_MODELO_VEHI"},
      TNombreUsado{"DatosControles", "TIPO_VEHI"}, TNombreUsado{"DatosControles", "S_TIPO_VEHI"},
      // 244, 246
      TNombreUsado{"Conductores", "ESTADO_PERSONA"}, TNombreUsado{"DatosEpi", "ESTADO_PERSONA"},
      TNombreUsado{"CaducaEpi", "ESTADO_PERSONA"}, TNombreUsado{"HorasRepMantto", "OPERARIO"},
      TNombreUsado{"HorasRepMantto", "S_OPERARIO"}, TNombreUsado{"HorRepManttoEqui", "OPERARIO"},
      TNombreUsado{"HorRepManttoEqui", "S_OPERARIO"}, TNombreUsado{"HorasRepAver", "OPERARIO"},
      TNombreUsado{"HorasRepAver", "S_OPERARIO"}, TNombreUsado{"HorRepAverEqui", "OPERARIO"},
      TNombreUsado{"HorRepAverEqui", "S_OPERARIO"}, TNombreUsado{"HorasRepAccidentes", "OPERARIO"},
      TNombreUsado{"HorasRepAccidentes", "S_OPERARIO"}, TNombreUsado{"HorasRepRuedas", "OPERARIO"},
      TNombreUsado{"HorasRepRuedas", "S_OPERARIO"},
      // 224, 227, 228
      TNombreUsado{"Ruedas", "KILOMETROS"}, TNombreUsado{"Ruedas", "HORAS"}, TNombreUsado{"HistoKilometros", "KM_ANTERIOR"}, TNombreUsado{"HistoKilometros", "KM_ACTUAL"}, TNombreUsado{"HistoKilometros", "RECORRIDO"}, TNombreUsado{"HistoKmRemolques", "KM_INICIO"}, TNombreUsado{"HistoKmRemolques", "KM_FIN"}, TNombreUsado{"HistoKmRemolques", "RECORRIDO"},
      // 230, 231, 232
      TNombreUsado{"CombusRuta", "ORDEN_COMBUS1"}, TNombreUsado{"CombusRuta", "ORDEN_COMBUS3"}, TNombreUsado{"CombusRuta", "FECHA3"}, TNombreUsado{"CombusRuta", "CANTIDAD3"}, TNombreUsado{"CombusRuta", "MATRICULA"}, TNombreUsado{"Combustible", "FECHA3"}, TNombreUsado{"Combustible", "COD_COMBUS_RUTA"}, TNombreUsado{"HistoRutas", "COD_RUTA"}, TNombreUsado{"HistoItinerariosRuta", "COD_RUTA"}, TNombreUsado{"HistoItinerariosRuta", "MATRICULA"}, TNombreUsado{"HistoItinerariosRuta", "TOTAL"}, TNombreUsado{"RegularizarStockRep", "COD_ARTICULO"}, TNombreUsado{"RegularizarStockRep", "DIFERENCIA"}, TNombreUsado{"RegularizarStockRep", "PRECIO"}, TNombreUsado{"RegularizarStockRep", "TIPO_DESCUENTO"}, TNombreUsado{"RegularizarStockRep", "TIPO_IMPUESTO"}, TNombreUsado{"RegularizarStockRep", "TOTAL"}, TNombreUsado{"StockRep", "PRECIO"}, TNombreUsado{"StockRep", "TIPO_DESCUENTO"}, TNombreUsado{"StockRep", "TIPO_IMPUESTO"},
      // 233
      TNombreUsado{"HorasRepMantto", "HORAS_TRABAJO"}, TNombreUsado{"HorasRepMantto", "PRECIO_HORA"}, TNombreUsado{"HorasRepMantto", "BASE_IMPONIBLE"}, TNombreUsado{"RepuMantto", "CANTIDAD"}, TNombreUsado{"RepuMantto", "PRECIO"}, TNombreUsado{"RepuMantto", "IMPORTE"}, TNombreUsado{"Mantenimiento", "TOTAL_MOB"}, TNombreUsado{"Mantenimiento", "TOTAL_MAT"}, TNombreUsado{"Mantenimiento", "TOTAL_MANTTO"}, TNombreUsado{"HorasRepAver", "HORAS_TRABAJO"}, TNombreUsado{"HorasRepAver", "PRECIO_HORA"}, TNombreUsado{"HorasRepAver", "COD_AVERIA"}, TNombreUsado{"RepuAverias", "COD_AVERIA"}, TNombreUsado{"RepuAverias", "TOTAL"}, TNombreUsado{"RepExterna", "HORAS_TALLER"}, TNombreUsado{"RepExterna", "PRECIO_HORA"}, TNombreUsado{"RepExterna", "IMPORTE_MOB"}, TNombreUsado{"RepExterna", "TIPO_DESCTO_MOB"}, TNombreUsado{"RepExterna", "TIPO_IMPU_MOB"}, TNombreUsado{"RepExterna", "BASE_IMPONIBLE_MOB"}, TNombreUsado{"RepExterna", "TIPO_DESCTO_MAT"}, TNombreUsado{"RepExterna", "TIPO_IMPU_MAT"}, TNombreUsado{"RepExterna", "BASE_IMPONIBLE_MAT"}, TNombreUsado{"RepExterna", "TOTAL"}, TNombreUsado{"Averias", "TOTAL_REP_EXT"}, TNombreUsado{"Averias", "TOTAL_REP"}, TNombreUsado{"GastosRuta", "CANTIDAD"}, TNombreUsado{"GastosRuta", "PRECIO"}, TNombreUsado{"GastosRuta", "TIPO_IMPUESTO"}, TNombreUsado{"GastosRuta", "IMPORTE"}, TNombreUsado{"GastosRuta", "IMPUESTOS"}, TNombreUsado{"GastosRuta", "TOTAL"},
      // 235
      TNombreUsado{"Accidentes", "KILOMETROS"}, TNombreUsado{"Averias", "FECHAFIN"}, TNombreUsado{"Ruedas", "FECHA"}, TNombreUsado{"Kilometros", "KM_ANTERIOR"}, TNombreUsado{"Kilometros", "RECORRIDO"}, TNombreUsado{"HorasTrab", "HORAS_ANT"}, TNombreUsado{"HorasTrab", "HORAS_ACT"}, TNombreUsado{"HorasTrab", "HORAS_TRABAJO"}, TNombreUsado{"HistoKilometros", "S_MATRICULA"}, TNombreUsado{"HistoHorasTrab", "HORAS_TRABAJO"}, TNombreUsado{"HistoAccidentes", "S_MATRICULA"}, TNombreUsado{"HistoRuedas", "S_MATRICULA"}, TNombreUsado{"HistoCombustible", "FECHA3"},
      // 241, 250, 253
      TNombreUsado{"RepuMantto", "ACCION"}, TNombreUsado{"RepuMantto", "COD_ARTICULO_OLD"}, TNombreUsado{"RepuMantto", "CANTIDAD_OLD"}, TNombreUsado{"RepuMantto", "DESCONT_ALMA"}, TNombreUsado{"SalidaRep", "COD_MANTTO"}, TNombreUsado{"GruposRepu", "GRUPO"}, TNombreUsado{"Herramientas", "HERRAMIENTA"}, TNombreUsado{"StockRep", "GRUPO"}, TNombreUsado{"StockRep", "S_GRUPO"}, TNombreUsado{"StockRep", "OBSERVACIONES"}, TNombreUsado{"KmRemolques", "COD_KM"}, TNombreUsado{"KmRemolques", "MATRI_VEHI"}, TNombreUsado{"HistoKilometros", "COD_KM"},
      // 210 to 222
      TNombreUsado{"OtrosDepCombus", "DEPOSITO"}, TNombreUsado{"Combustible", "S_DEPOSITO1"}, TNombreUsado{"Combustible", "SURTIDOR3"}, TNombreUsado{"Combustible", "S_SURTIDOR3"}, TNombreUsado{"Combustible", "DEPOSITO3"}, TNombreUsado{"CombusEqui", "S_DEPOSITO3"}, TNombreUsado{"CombusEqui", "SURTIDOR3"}, TNombreUsado{"CombusEqui", "S_SURTIDOR3"}, TNombreUsado{"CombusRuta", "S_DEPOSITO2"}, TNombreUsado{"CombusRuta", "SURTIDOR2"}, TNombreUsado{"CombusRuta", "S_SURTIDOR2"}, TNombreUsado{"CombusRuta", "DEPOSITO2"}, TNombreUsado{"EntraRep", "FAMILIA"}, TNombreUsado{"EntraRep", "S_FAMILIA"}, TNombreUsado{"EntraCombus", "F_CANTIDAD"}, TNombreUsado{"EntraCombus", "F_MONEDA"}, TNombreUsado{"Config", "F_CANTIDAD"}, TNombreUsado{"HistoControles", "CONTROL_EMISIONES"}, TNombreUsado{"HistoControles", "TASA_TRAFICO"}, TNombreUsado{"HistoControles", "CONSORCIO"}, TNombreUsado{"HistoControles", "BASE_IMPONIBLE"}, TNombreUsado{"HistoRepuAver", "CANTIDAD"}, TNombreUsado{"HistoRepuAver", "PRECIO"}, TNombreUsado{"HistoRepExterna", "HORAS_TALLER"}, TNombreUsado{"HistoRepExterna", "PRECIO_HORA"}, TNombreUsado{"Ruedas", "IMPORTE_MAT"}, TNombreUsado{"Ruedas", "IMPORTE_MOB"}, TNombreUsado{"Ruedas", "TOTAL_MAT"}, TNombreUsado{"Ruedas", "TOTAL_MOB"}, TNombreUsado{"Ruedas", "TOTAL"}, TNombreUsado{"HorasRepRuedas", "COD_NEU"}, TNombreUsado{"RepuRuedas", "COD_NEU"}, TNombreUsado{"HistoRuedas", "COD_RUEDA"}, TNombreUsado{"HistoHorRepRuedas", "COD_NEU"}, TNombreUsado{"HistoRepuRuedas", "COD_NEU"}, TNombreUsado{"Accidentes", "TOTAL"}, TNombreUsado{"Accidentes", "TOTAL_REP_EXT"}, TNombreUsado{"HorasRepAccidentes", "TOTAL"}, TNombreUsado{"RepuAccidentes", "TOTAL"}, TNombreUsado{"RepExternaAcci", "COD_ACCIDENTE"}, TNombreUsado{"RepExternaAcci", "TOTAL_MOB"}, TNombreUsado{"RepExternaAcci", "TOTAL_MAT"}, TNombreUsado{"HistoAccidentes", "COD_ACCIDENTE"}, TNombreUsado{"HistoAccidentes", "TOTAL"}, TNombreUsado{"HistoHorRepAcci", "COD_ACCIDENTE"}, TNombreUsado{"HistoRepuAcci", "COD_ACCIDENTE"}, TNombreUsado{"DatosControles", "CONTROL_EMISIONES"}, TNombreUsado{"DatosControles", "I_TIPO_IMPUESTO"}, TNombreUsado{"DatosControles", "TASA_TRAFICO"}, TNombreUsado{"DatosControles", "CONSORCIO"}, TNombreUsado{"DotacionEpi", "VIDA"}, TNombreUsado{"DotacionEpi", "ALMACEN"}, TNombreUsado{"DotacionEpi", "S_GRUPO_REPU"}, TNombreUsado{"DatosEpi", "COD_EQUIPO"}, TNombreUsado{"DatosEpi", "DESCONT_ALMA"}, TNombreUsado{"DatosEpi", "TIEMPO"}, TNombreUsado{"Averias", "DIAS_TALLER"}, TNombreUsado{"HistoAverias", "DIAS_TALLER"}, TNombreUsado{"HistoAverias", "FECHAFIN"},
      // 193 to 209
      TNombreUsado{"StockRep", "I_MEDIDA_NEU"}, TNombreUsado{"StockRep", "MEDIDA"}, TNombreUsado{"StockRep", "MEDIDA_NEU"}, TNombreUsado{"StockRep", "S_MARCA_ARTI"}, TNombreUsado{"StockRep", "S_MODELO_ARTI"}, TNombreUsado{"StockRep", "TIPO"}, TNombreUsado{"StockRep", "S_PROVEEDOR"}, TNombreUsado{"StockRep", "PROVEEDOR"}, TNombreUsado{"RepuMatri", "MATRICULA"}, TNombreUsado{"RepuMatri", "S_MATRICULA"}, TNombreUsado{"RepuMatri", "MARCA_VEHI"}, TNombreUsado{"RepuMatri", "MODELO_VEHI"}, TNombreUsado{"RepuMatri", "TIPO_VEHI"}, TNombreUsado{"RepuMatri", "COD_ARTICULO"}, TNombreUsado{"RepuMatri", "ARTICULO"}, TNombreUsado{"RepuMatri", "REFERENCIA"}, TNombreUsado{"RepuMatri", "MARCA_ARTI"}, TNombreUsado{"RepuMatri", "MODELO_ARTI"}, TNombreUsado{"RepuMatri", "TIPO"}, TNombreUsado{"RepuMatri", "MEDIDA"}, TNombreUsado{"RepuMatri", "S_PROVEEDOR"}, TNombreUsado{"RepuMatri", "PROVEEDOR"}, TNombreUsado{"Matriculas", "COD_UNIDAD"}, TNombreUsado{"EntraRep", "CANTIDAD"}, TNombreUsado{"EntraRep", "PRECIO"}, TNombreUsado{"EntraRep", "TOTAL"}, TNombreUsado{"SalidaRep", "MATRI_VEHI"}, TNombreUsado{"SalidaRep", "COD_UNIDAD"}, TNombreUsado{"SalidaRep", "CANTIDAD"}, TNombreUsado{"SalidaRep", "PRECIO"}, TNombreUsado{"SalidaRep", "TIPO_DESCUENTO"}, TNombreUsado{"SalidaRep", "TIPO_IMPUESTO"}, TNombreUsado{"SalidaRep", "TOTAL"}, TNombreUsado{"Equipos1", "MARCA_EQUI"}, TNombreUsado{"Equipos1", "MODELO_EQUI"}, TNombreUsado{"Equipos1", "S_MARCA_EQUI"}, TNombreUsado{"Equipos1", "S_MODELO_EQUI"}, TNombreUsado{"Equipos1", "TIPO_EQUI"}, TNombreUsado{"Equipos1", "S_TIPO_EQUI"}, TNombreUsado{"Equipos1", "ESTADO_EQUI"}, TNombreUsado{"Equipos1", "S_MATRI_VEHI"}, TNombreUsado{"IntervalosEqui", "TAREA"}, TNombreUsado{"IntervalosEqui", "MARCA"}, TNombreUsado{"IntervalosEqui", "MODELO"}, TNombreUsado{"IntervalosEqui", "COD_EQUI"}, TNombreUsado{"IntervalosEqui", "S_MARCA"}, TNombreUsado{"IntervalosEqui", "S_MODELO"}, TNombreUsado{"IntervalosEqui", "TIPO_EQUI"}, TNombreUsado{"IntervalosEqui", "S_TIPO_EQUI"}, TNombreUsado{"QManttoEqui", "COD_EQUIPO"}, TNombreUsado{"SaleCombus", "S_MATRICULA"}, TNombreUsado{"SaleCombus", "COD_EQUIPO"}, TNombreUsado{"SaleCombus", "TIPO_EQUI"}, TNombreUsado{"SaleCombus", "FECHA"}, TNombreUsado{"SaleCombus", "CANTIDAD"}, TNombreUsado{"SaleCombus", "MATRICULA"}, TNombreUsado{"SaleCombus", "COMBUSTIBLE"}, TNombreUsado{"SaleCombus", "COD_COMBUS_RUTA"}, TNombreUsado{"SaleCombus", "COD_COMBUS_EQUI"}, TNombreUsado{"EquiposEpi", "CANTIDAD"}, TNombreUsado{"EquiposEpi", "TIEMPO"}, TNombreUsado{"EquiposEpi", "VIDA"}, TNombreUsado{"DotacionEpi", "TIEMPO"}, TNombreUsado{"DotacionEpi", "S_VIDA"}, TNombreUsado{"CombusRuta", "COMBUS_PROPIO1"}, TNombreUsado{"CombusRuta", "DEPOSITO1"}, TNombreUsado{"CombusRuta", "COMBUSTIBLE1"}, TNombreUsado{"CombusEqui", "COMBUS_PROPIO3"}, TNombreUsado{"CombusEqui", "FECHA3"}, TNombreUsado{"CombusEqui", "DEPOSITO3"}, TNombreUsado{"CombusEqui", "CANTIDAD3"}, TNombreUsado{"CombusEqui", "COD_EQUIPO"}, TNombreUsado{"CombusEqui", "COMBUSTIBLE3"}, TNombreUsado{"Conductores", "SITUACION"}, TNombreUsado{"Multas", "MATRICULA"}, TNombreUsado{"Multas", "S_MATRICULA"}, TNombreUsado{"HistoMultas", "MATRICULA"}, TNombreUsado{"HistoMultas", "S_MATRICULA"}, TNombreUsado{"DatosControlesEqui", "TIPO_IMPUESTO"}, TNombreUsado{"DatosControlesEqui", "I_TIPO_IMPUESTO"}, TNombreUsado{"DatosControlesEqui", "DIAS_FALTAN"}, TNombreUsado{"DatosControlesEqui", "CADUCIDAD"}, TNombreUsado{"CaducaControlesEqui", "COD_EQUIPO"}, TNombreUsado{"CaducaControlesEqui", "MATRI_VEHI"}, TNombreUsado{"CaducaControlesEqui", "S_MATRI_VEHI"},
      // 216
      TNombreUsado{"RepuRuedas", "CANTIDAD"}, TNombreUsado{"RepuRuedas", "PRECIO"}, TNombreUsado{"RepuRuedas", "TIPO_DESCUENTO"}, TNombreUsado{"RepuRuedas", "TIPO_IMPUESTO"}, TNombreUsado{"RepuRuedas", "IMPORTE"}, TNombreUsado{"Ruedas", "CANTIDAD"}, TNombreUsado{"Ruedas", "MATRICULA"}, TNombreUsado{"Ruedas", "RUEDA_1"},
      // 182 to 192
      TNombreUsado{"HojasRuta", "MATRICULA"}, TNombreUsado{"HojasRuta", "ESTADO_VEHI"}, TNombreUsado{"Talleres", "TALLER"}, TNombreUsado{"Averias", "TALLER"}, TNombreUsado{"Averias", "S_TALLER"}, TNombreUsado{"HistoMatriculas", "COD_MATRI"}, TNombreUsado{"HistoRutas", "MATRICULA"}, TNombreUsado{"CombusVehi", "MATRICULA"}, TNombreUsado{"CombusVehi", "COD_COMBUS"}, TNombreUsado{"HistoCombusUsaVehi", "MATRICULA"}, TNombreUsado{"HistoCombusUsaVehi", "COD_COMBUS"}, TNombreUsado{"Itinerarios", "ITINERARIO"}, TNombreUsado{"TarifaRuta", "ITINERARIO"}, TNombreUsado{"DatosControles", "CADUCIDAD"}, TNombreUsado{"DatosControles", "DIAS_FALTAN"}, TNombreUsado{"CaducaControles", "CADUCIDAD"}, TNombreUsado{"CaducaControles", "CADUCADO"}, TNombreUsado{"Kilometros", "KM_ACTUAL"},
      // 167 to 180
      TNombreUsado{"IntervalosEqui", "S_TAREA"}, TNombreUsado{"IntervalosEqui", "INTERVALOMESES"}, TNombreUsado{"IntervalosEqui", "INTERVALODIAS"}, TNombreUsado{"IntervalosEqui", "INTERVALOHORAS"}, TNombreUsado{"ManttoEquipos", "HORAS"}, TNombreUsado{"ManttoEquipos", "FECHA"}, TNombreUsado{"ManttoEquipos", "IMPORTE_MO"}, TNombreUsado{"ManttoEquipos", "HORAS_TRABAJO"}, TNombreUsado{"ManttoEquipos", "PRECIO_MOB"}, TNombreUsado{"ManttoEquipos", "TIPO_DESCUENTO"}, TNombreUsado{"ManttoEquipos", "TIPO_IMPUESTO"}, TNombreUsado{"TareasMttoEquiRealizadas", "COD_MANTTO"}, TNombreUsado{"TareasMttoEquiRealizadas", "TAREA"}, TNombreUsado{"HorRepManttoEqui", "PRECIO_HORA"}, TNombreUsado{"HorRepManttoEqui", "TIPO_DESCUENTO"}, TNombreUsado{"HorRepManttoEqui", "TIPO_IMPUESTO"}, TNombreUsado{"AveriasEqui", "EMPRESA"}, TNombreUsado{"AveriasEqui", "S_EMPRESA"}, TNombreUsado{"AveriasEqui", "S_MATRI_EQUI"}, TNombreUsado{"AveriasEqui", "S_EQUIPO"}, TNombreUsado{"AveriasEqui", "S_COD_EQUI"}, TNombreUsado{"HistoAverEqui", "S_COD_EQUI"}, TNombreUsado{"HistoAverEqui", "S_EQUIPO"}, TNombreUsado{"Equipos1", "EMPRESA"}, TNombreUsado{"Equipos1", "S_EMPRESA"}, TNombreUsado{"DepoCombus", "DEPOSITO"}, TNombreUsado{"CombusEqui", "S_COMBUSTIBLE1"}, TNombreUsado{"CombusEqui", "COMBUS_PROPIO1"}, TNombreUsado{"CombusEqui", "S_COMBUS_PROPIO1"}, TNombreUsado{"CombusEqui", "HORAS_TRABAJO1"}, TNombreUsado{"CombusEqui", "HORAS_ACT1"}, TNombreUsado{"CombusEqui", "HORAS_ANT1"}, TNombreUsado{"CombusEqui", "CONSUMO_MEDIO1"}, TNombreUsado{"CombusUsaEqui", "COMBUS_PROPIO"}, TNombreUsado{"CombusUsaEqui", "S_COMBUS_PROPIO"}, TNombreUsado{"DatosControlesEqui", "EMPRE_EQUI"}, TNombreUsado{"DatosControlesEqui", "S_EMPRE_EQUI"}, TNombreUsado{"HistoControlesEqui", "COD_EQUIPO"}, TNombreUsado{"HistoControlesEqui", "EMPRE_EQUI"}, TNombreUsado{"HistoControlesEqui", "S_EMPRE_EQUI"}, TNombreUsado{"TrabajosEqui", "HORAS_TRABAJO"}, TNombreUsado{"TrabajosEqui", "HORAS_ACTUAL"}, TNombreUsado{"TrabajosEqui", "HORAS_ANTERIOR"}, TNombreUsado{"Averias", "ESTADO"}, TNombreUsado{"Averias", "ESTADO_AVER"}, TNombreUsado{"HistoCombustible", "S_DEPOSITO1"}, TNombreUsado{"HistoCombustible", "S_COMBUSTIBLE1"}, TNombreUsado{"HistoCombustible", "DEPOSITO1"}, TNombreUsado{"ProxManttoEqui", "COD_MANTTO"},
      // 154 to 165
      TNombreUsado{"Ruedas", "EMPRESA"}, TNombreUsado{"Ruedas", "S_EMPRESA"}, TNombreUsado{"HistoRuedas", "S_MARCA_NEU"}, TNombreUsado{"HistoRuedas", "COD_ARTICULO"}, TNombreUsado{"HistoRuedas", "GRUPO_REPU"}, TNombreUsado{"HistoRuedas", "S_GRUPO_REPU"}, TNombreUsado{"HistoRuedas", "MARCA_VEHI"}, TNombreUsado{"HistoRuedas", "COD_UNIDAD"}, TNombreUsado{"HistoRuedas", "S_TIPO_VEHI"}, TNombreUsado{"HistoRuedas", "CANTIDAD"}, TNombreUsado{"HistoRuedas", "S_LOCALIZACION_1"}, TNombreUsado{"HistoRuedas", "LOCALIZACION_1"}, TNombreUsado{"HistoRuedas", "PRECIO_MAT"}, TNombreUsado{"HistoRuedas", "TIPO_DESCTO_MAT"}, TNombreUsado{"HistoRuedas", "BASE_IMPO_MAT"}, TNombreUsado{"HistoRuedas", "TIPO_IMPU_MOB"}, TNombreUsado{"HistoRuedas", "BASE_IMPO_MOB"}, TNombreUsado{"HistoRuedas", "EMPRESA"}, TNombreUsado{"HistoRuedas", "S_EMPRESA"}, TNombreUsado{"LocaNeu", "LOCALIZACION"}, TNombreUsado{"LocaNeu", "NUM_ORDEN"}, TNombreUsado{"HistoRepuRuedas", "ARTICULO"}, TNombreUsado{"HistoRepuRuedas", "S_MEDIDA_NEU"}, TNombreUsado{"HistoRepuRuedas", "PRECIO"}, TNombreUsado{"HistoHorRepRuedas", "PRECIO_HORA"}, TNombreUsado{"HistoHorRepRuedas", "HORAS_TRABAJO"}, TNombreUsado{"HorasRepRuedas", "HORAS_TRABAJO"}, TNombreUsado{"HorasRepRuedas", "PRECIO_HORA"}, TNombreUsado{"Mantenimiento", "S_EMPRESA"}, TNombreUsado{"HistoMantto", "S_EMPRESA"}, TNombreUsado{"Combustibles", "COMBUSTIBLE"}, TNombreUsado{"DepoCombus", "COMBUSTIBLE"}, TNombreUsado{"DepoCombus", "PRECIO"}, TNombreUsado{"DepoCombus", "IMPORTE"}, TNombreUsado{"EntraCombus", "PRECIO_INICIAL"}, TNombreUsado{"EntraCombus", "S_COMBUSTIBLE"}, TNombreUsado{"EntraCombus", "COD_DEPOSITO"}, TNombreUsado{"EntraCombus", "DEPOSITO"}, TNombreUsado{"SaleCombus", "PRECIO"}, TNombreUsado{"SaleCombus", "DEPOSITO"},
      // 143 to 153
      TNombreUsado{"RepuAverias", "GRUPO_REPU"}, TNombreUsado{"RepuAverias", "S_GRUPO_REPU"}, TNombreUsado{"Accidentes", "CONDUCTOR"}, TNombreUsado{"Accidentes", "S_CONDUCTOR"}, TNombreUsado{"Mantenimiento", "MARCA"}, TNombreUsado{"Mantenimiento", "S_MARCA"}, TNombreUsado{"Mantenimiento", "MODELO"}, TNombreUsado{"Mantenimiento", "S_MODELO"}, TNombreUsado{"Mantenimiento", "TIPO_VEHI"}, TNombreUsado{"Mantenimiento", "S_TIPOVEHI"}, TNombreUsado{"Mantenimiento", "COD_UNIDAD"}, TNombreUsado{"RepuAccidentes", "MATRICULA"}, TNombreUsado{"RepuAccidentes", "S_MATRICULA"}, TNombreUsado{"RepuAccidentes", "S_MARCA"}, TNombreUsado{"RepuAccidentes", "S_MODELO"}, TNombreUsado{"RepuAccidentes", "COD_UNIDAD"}, TNombreUsado{"Ruedas", "S_MARCA_VEHI"}, TNombreUsado{"Ruedas", "S_MODELO_VEHI"}, TNombreUsado{"Ruedas", "LOCALIZACION_1"}, TNombreUsado{"Ruedas", "S_LOCALIZACION_1"}, TNombreUsado{"Ruedas", "DESCONT_ALMA"}, TNombreUsado{"Ruedas", "MEDIDA_NEU"}, TNombreUsado{"RepuRuedas", "DESCONT_ALMA"}, TNombreUsado{"RepuRuedas", "MEDIDA_NEU"}, TNombreUsado{"RepuRuedas", "ARTICULO"}, TNombreUsado{"HorasRepRuedas", "FECHA"},
      // 127 to 141
      TNombreUsado{"QMantto", "COD_MATRI"}, TNombreUsado{"QMantto", "ESTADO_VEHI"}, TNombreUsado{"CaducaControles", "ESTADO_VEHI"}, TNombreUsado{"Empresas", "EMPRESA"}, TNombreUsado{"Averias", "EMPRESA"}, TNombreUsado{"Averias", "S_EMPRESA"}, TNombreUsado{"HistoAverias", "EMPRESA"}, TNombreUsado{"HistoAverias", "S_EMPRESA"}, TNombreUsado{"Accidentes", "ESTADO_VEHI"}, TNombreUsado{"Equipos1", "COD_UNIDAD_VEHI"}, TNombreUsado{"DatosControles", "S_MATRICULA"}, TNombreUsado{"DatosEpi", "EMPRESA"}, TNombreUsado{"DatosEpi", "NIF"}, TNombreUsado{"DatosEpi", "PASAPORTE"}, TNombreUsado{"DatosEpi", "PER_RESIDENCIA"}, TNombreUsado{"HistoDatosEpi", "PERSONAL"}, TNombreUsado{"HistoDatosEpi", "NIF"}, TNombreUsado{"HistoDatosEpi", "ESTADO_PERSONA"}, TNombreUsado{"Conductores", "NIF"}, TNombreUsado{"Conductores", "PASAPORTE"}, TNombreUsado{"Conductores", "PER_RESIDENCIA"}, TNombreUsado{"Conductores", "EMPRESA"},
      // 102 to 125
      TNombreUsado{"SaleCombus", "S_COMBUSTIBLE"}, TNombreUsado{"SaleCombus", "S_MARCA"}, TNombreUsado{"SaleCombus", "S_MODELO"}, TNombreUsado{"EntraCombus", "COMBUSTIBLE"}, TNombreUsado{"EntraCombus", "IMP_DESCARGA"}, TNombreUsado{"CaducaControles", "S_MATRICULA"}, TNombreUsado{"DatosControles", "EMPRE_SERV"}, TNombreUsado{"DatosControles", "S_EMPRE_SERV"}, TNombreUsado{"DatosControles", "EMPRE_MATRI"}, TNombreUsado{"DatosControles", "S_EMPRE_MATRI"}, TNombreUsado{"DatosControles", "ESTADO_VEHI"}, TNombreUsado{"DatosControles", "TIPO_CONTROL"}, TNombreUsado{"DatosControles", "S_TIPO_CONTROL"}, TNombreUsado{"EmpreServ", "EMPRESA"}, TNombreUsado{"Marcas", "MARCA"}, TNombreUsado{"Modelos", "CODMARCA"}, TNombreUsado{"Modelos", "S_MARCA"}, TNombreUsado{"Mantenimiento", "TALLER"}, TNombreUsado{"Mantenimiento", "S_TALLER"}, TNombreUsado{"HojasRuta", "HORA_LLEGA"}, TNombreUsado{"HojasRuta", "HORA_SALE"}, TNombreUsado{"HojasRuta", "HORAS_TRAB"}, TNombreUsado{"HojasRuta", "S_CONDUCTOR"}, TNombreUsado{"HojasRuta", "S_EMPRESA"}, TNombreUsado{"HojasRuta", "S_REMOLQUE"}, TNombreUsado{"HojasRuta", "EMPRESA"}, TNombreUsado{"Matriculas", "S_CONDUCTOR"}, TNombreUsado{"Matriculas", "S_REMOLQUE"}, TNombreUsado{"HistoRutas", "S_MATRICULA"}, TNombreUsado{"HistoRutas", "MARCA"}, TNombreUsado{"HistoRutas", "S_CONDUCTOR"}, TNombreUsado{"HistoRutas", "CONDUCTOR"}, TNombreUsado{"HistoRutas", "S_EMPRESA"}, TNombreUsado{"HistoRutas", "EMPRESA"}, TNombreUsado{"Controles", "CONTROL"}, TNombreUsado{"HistoControles", "TIPO_CONTROL"}, TNombreUsado{"HistoControles", "S_TIPO_CONTROL"}, TNombreUsado{"HistoControles", "S_EMPRE_SERV"}, TNombreUsado{"HistoControles", "EMPRE_SERV"}, TNombreUsado{"HistoControles", "EMPRE_MATRI"}, TNombreUsado{"HistoControles", "I_TIPO_IMPUESTO"}, TNombreUsado{"Impuestos", "IMPUESTOS"},
      // 79 to 101
      TNombreUsado{"DatosControles", "COD_UNIDAD"}, TNombreUsado{"Combustible", "COMBUSTIBLE1"}, TNombreUsado{"Combustible", "COMBUS_PROPIO1"}, TNombreUsado{"SalidaRep", "COD_ARTICULO"}, TNombreUsado{"SalidaRep", "PROVEEDOR"}, TNombreUsado{"SalidaRep", "S_PROVEEDOR"}, TNombreUsado{"RepuAveriasEqui", "COD_AVERIA"}, TNombreUsado{"RepuAveriasEqui", "COD_EQUIPO"}, TNombreUsado{"DatosControlesEqui", "S_EQUIPO"}, TNombreUsado{"DatosControlesEqui", "MATRI_EQUI"}, TNombreUsado{"DocVinc", "CARPETA"}, TNombreUsado{"DocVinc", "DOCUMENTO"}, TNombreUsado{"DocVinc", "NOM_DOC"}, TNombreUsado{"HistoDocVin", "CARPETA"}, TNombreUsado{"HistoDocVin", "DOCUMENTO"}, TNombreUsado{"HistoDocVin", "NOM_DOC"}, TNombreUsado{"EntraRep", "DESCUENTO"}, TNombreUsado{"EntraRep", "IMPUESTOS"}, TNombreUsado{"SalidaRep", "IMPORTE"}, TNombreUsado{"SalidaRep", "DESCUENTO"}, TNombreUsado{"SalidaRep", "BASE_IMPONIBLE"}, TNombreUsado{"SalidaRep", "IMPUESTOS"},
      // 51 to 75
      TNombreUsado{"CombusVehi", "ORDEN_COMBUS"}, TNombreUsado{"Combustible", "ORDEN_COMBUS1"}, TNombreUsado{"Combustible", "S_COMBUSTIBLE1"}, TNombreUsado{"CombusEqui", "ORDEN_COMBUS1"}, TNombreUsado{"Ruedas", "PRECIO_MAT"}, TNombreUsado{"Ruedas", "TIPO_IMPU_MAT"}, TNombreUsado{"Ruedas", "GRUPO_REPU"}, TNombreUsado{"StockRep", "IMPUESTOS"}, TNombreUsado{"Neumaticos", "MEDIDA"}, TNombreUsado{"Dotacion", "MATRICULA"}, TNombreUsado{"ProxMantto", "TAREA"}, TNombreUsado{"ProxMantto", "COD_TAREA"}, TNombreUsado{"TareasMantto", "TAREA"}, TNombreUsado{"TareasManttoRealizadas", "MATRICULA"}, TNombreUsado{"TareasManttoRealizadas", "S_MATRICULA"}, TNombreUsado{"TareasManttoRealizadas", "TAREA"}, TNombreUsado{"TareasManttoRealizadas", "S_TAREA"}, TNombreUsado{"TareasManttoRealizadas", "FECHA"}, TNombreUsado{"TareasManttoRealizadas", "COD_MANTTO"}, TNombreUsado{"Mantenimiento", "TAREA"}, TNombreUsado{"Remolques", "COD_MATRI"}, TNombreUsado{"Remolques", "ESTADO_VEHI"},
      // 89, 93, 112, 126
      TNombreUsado{"Matriculas", "DISPONIBLE"}, TNombreUsado{"Matriculas", "ACCIDENTE"}, TNombreUsado{"Matriculas", "AVERIADO"}, TNombreUsado{"Matriculas", "BAJA"}, TNombreUsado{"Matriculas", "TALLER"}, TNombreUsado{"Matriculas", "FECHA_MATRICULA"}, TNombreUsado{"Matriculas", "FECHA_ALTA"}, TNombreUsado{"Accidentes", "CAMINO"}, TNombreUsado{"Accidentes", "IMAGEN1"}, TNombreUsado{"Accidentes", "IMAGEN4"}, TNombreUsado{"QMantto", "EMPRESA"},
      // 60, 76
      TNombreUsado{"PedidoRep", "NUM_PEDIDO"}, TNombreUsado{"Repuestos", "PEDIDO"}, TNombreUsado{"Repuestos", "COD_PEDIDO"}, TNombreUsado{"CombusEqui", "S_MATRI_EQUI"}, TNombreUsado{"CombusEqui", "COD_EQUI"}, TNombreUsado{"CombusEqui", "S_EQUIPO"}, TNombreUsado{"CombusEqui", "PRECIO1"}, TNombreUsado{"CombusEqui", "IMPORTE1"},
      // the ladder
      TNombreUsado{"Config", "ACTU_TABLAS"},
  };
  // The view covers the whole array, including the last entry, ACTU_TABLAS of Config, which
  // belongs to the ladder itself and not to a numbered level.
  return kUsados;
}

}  // namespace migracion
