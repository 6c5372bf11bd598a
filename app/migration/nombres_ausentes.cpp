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
