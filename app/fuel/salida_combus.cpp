/*
 * Keeps the SaleCombus row of an owning record in step with that record. The kind of owner picks
 * the column that holds the owner's code, and both the write and the delete find the row through
 * that column. The vehicle data copied into the row can be read beforehand with LeerDatosVehiculo.
 * No transaction is opened here.
 */
#include "app/fuel/salida_combus.h"

#include "app/calc/calc_datos.h"
#include "app/fuel/campos_combus.h"

namespace fuel {

// The result is used as a field name and pasted into SQL text, so it must stay a literal column
// name.
const char* CampoDueno(TDuenoSalida dueno) {
  switch (dueno) {
    case TDuenoSalida::Ruta:
      return "COD_COMBUS_RUTA";
    case TDuenoSalida::Equipo:
      return "COD_COMBUS_EQUI";
    case TDuenoSalida::Vehiculo:
      break;
  }
  return "COD_COMBUS_VEHI";
}

std::optional<TDatosVehiculo> LeerDatosVehiculo(const calc::CalcContext& ctx, int vehiculo) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory BdMatriculas from Matriculas", "Where Codigo = :CodMatri"});
  q.Param("CodMatri").SetAsInteger(vehiculo);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  const auto t = [&](const char* c) { return calc::Texto(q.Campo(c)); };
  const auto n = [&](const char* c) { return calc::Entero(q.Campo(c)); };
  TDatosVehiculo v;
  v.codigo = vehiculo;
  // Texts are cut on reading: a plate of 25 characters comes back as its first 20. ESTADO_VEHI is
  // taken whole.
  v.matricula = t("MATRICULA").left(20);
  v.cod_unidad = t("COD_UNIDAD").left(10);
  v.estado = t("ESTADO_VEHI");
  v.marca = n("MARCA");
  v.modelo = n("MODELO");
  v.s_marca = t("S_MARCA").left(20);
  v.s_modelo = t("S_MODELO").left(20);
  v.empresa = n("EMPRESA");
  v.s_empresa = t("S_EMPRESA").left(30);
  v.tipo_vehi = n("TIPO_VEHI");
  v.s_tipo_vehi = t("S_TIPOVEHI").left(30);
  v.control_mantto = n("CONTROL_MANTTO");
  v.conductor = n("CONDUCTOR");
  v.kilometros = n("KILOMETROS");
  v.total_horas = calc::Numero(q.Campo("TOTAL_HORAS"));
  return v;
}

int GrabarSalidaCombus(const calc::CalcContext& ctx, const TSalidaCombus& s) {
  calc::TTabla sale(ctx, calc::TBase::Principal, "SaleCombus");
  // With a filter on, Locate could miss the owner's row and a second one would be appended.
  sale->SetFiltered(false);
  const char* campo_dueno = CampoDueno(s.dueno);
  // An owner code of 0 or less is never searched for, so such a call appends a row each time.
  if (s.codigo_dueno > 0 && sale->Locate(campo_dueno, s.codigo_dueno)) {
    sale->Edit();
  } else {
    sale->Append();
  }
  engine::TDataSet& f = sale.t();
  PonerEntero(f, "KM_ANTERIOR", s.km_anterior);
  PonerEntero(f, "KM_ACTUAL", s.km_actual);
  // When neither reading is given, an edited row keeps the hours it already had; when one is
  // given, both fields are written.
  if (s.horas_ant || s.horas_act) {
    PonerNum(f, "HORAS_ANT", s.horas_ant);
    PonerNum(f, "HORAS_ACT", s.horas_act);
  }
  f.FieldByName("CANTIDAD").SetAsFloat(s.cantidad);
  f.FieldByName("PRECIO").SetAsFloat(s.precio);
  // The discount does not enter here: 40 at 1.5 stores 60 whatever DESCUENTO says, and TOTAL comes
  // from the caller.
  f.FieldByName("IMPORTE").SetAsFloat(s.cantidad * s.precio);
  f.FieldByName("COMBUSTIBLE").SetAsInteger(s.combustible);
  PonerTexto(f, "S_COMBUSTIBLE", s.s_combustible.left(20));
  PonerFecha(f, "FECHA", s.fecha);
  f.FieldByName("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
  const TDatosVehiculo& v = s.vehiculo;
  f.FieldByName("MATRICULA").SetAsInteger(v.codigo);
  PonerTexto(f, "COD_UNIDAD", v.cod_unidad);
  f.FieldByName("MARCA").SetAsInteger(v.marca);
  f.FieldByName("MODELO").SetAsInteger(v.modelo);
  f.FieldByName("TIPO_VEHI").SetAsInteger(v.tipo_vehi);
  PonerTexto(f, "S_TIPO_VEHI", v.s_tipo_vehi);
  PonerTexto(f, "S_MATRICULA", v.matricula);
  PonerTexto(f, "S_MARCA", v.s_marca);
  PonerTexto(f, "S_MODELO", v.s_modelo);
  f.FieldByName("COD_DEPOSITO").SetAsInteger(s.deposito);
  PonerTexto(f, "DEPOSITO", s.s_deposito.left(20));
  // This is the key that the next write or delete looks for; the columns of the other two owner
  // kinds are not touched.
  f.FieldByName(campo_dueno).SetAsInteger(s.codigo_dueno);
  if (s.dueno == TDuenoSalida::Equipo) {
    f.FieldByName("COD_EQUIPO").SetAsInteger(s.cod_equipo);
    f.FieldByName("TIPO_EQUI").SetAsInteger(s.tipo_equi);
    PonerTexto(f, "S_EQUIPO", s.s_equipo.left(40));
  }
  PonerNum(f, "TIPO_DESCUENTO", s.tipo_descuento);
  PonerNum(f, "DESCUENTO", s.descuento);
  PonerNum(f, "TOTAL", s.total);
  sale->Post();
  return calc::Entero(sale.Campo("CODIGO"));
}

int BorrarSalidaCombus(const calc::CalcContext& ctx, TDuenoSalida dueno, int codigo_dueno) {
  // A parameter can stand only for a value, so the column name is joined to the text and the code
  // is bound.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Delete from SaleCombus", std::string("Where ") + CampoDueno(dueno) + " = :CodDueno"});
  q.Param("CodDueno").SetAsInteger(codigo_dueno);
  return static_cast<int>(q.Ejecutar());
}

}  // namespace fuel
