#include "app/migration/nombres_ausentes.h"

#include <array>

namespace migracion {

std::span<const TNombreAusente> NombresAusentes() {
  static constexpr std::array kAusentes{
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
  };
  return kAusentes;
}

std::span<const TNombreUsado> NombresUsados() {
  static constexpr std::array kUsados{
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
      // 265-267, 273-275, 277, 278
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
      // the ladder
      TNombreUsado{"Config", "ACTU_TABLAS"},
  };
  return kUsados;
}

}  // namespace migracion
