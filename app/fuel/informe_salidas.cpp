/*
 * Turns a sort index into the printable layout of the fuel issue reports and stages the live rows
 * they print. DisposicionSalidas and DisposicionHistoSalidas each map the index to a form, nested
 * groups and number formats, and put in indice the index to hand to OrdenSalidas, so rows arrive
 * sorted for the chosen form. PrepararListadoSalidas empties AuxSaleCombus and copies the selected
 * SaleCombus rows into it; VaciarListadoSalidas also clears it afterwards.
 */
#include "app/fuel/informe_salidas.h"

#include "app/calc/calc_datos.h"

namespace fuel {
namespace {

// Full vehicle header for layouts whose outer groups print no vehicle data; the live type and code
// layouts leave out the field their outer group already shows.
const std::vector<TCampoCabecera> kVehiculoCompleto = {
    {"Matrícula:", "S_MATRICULA"}, {"Código:", "COD_UNIDAD"}, {"Marca:", "S_MARCA"},
    {"Modelo:", "S_MODELO"},       {"Tipo:", "S_TIPO_VEHI"}};
const TGrupoSalidas kGrupoDeposito{"DEPOSITO", {{"Depósito:", "DEPOSITO"}}};

}  // namespace

// Fields not set in a branch keep the struct's defaults: grupo_pie 0 (the outermost group), sums
// restarting after the footer, and two decimals for amounts.
TDisposicionSalidas DisposicionSalidas(const QString& indice) {
  TDisposicionSalidas d;
  d.pie = "Totales Depósito:";
  d.resumen = "Totales:";
  if (indice == "Orden_TipoVehi") {
    d.formulario = "TFormListaSaleCombusT";
    d.grupos = {{"S_TIPO_VEHI", {{"Tipo de Vehículo:", "S_TIPO_VEHI"}}},
                kGrupoDeposito,
                {"S_MATRICULA",
                 {{"Matrícula:", "S_MATRICULA"}, {"Código:", "COD_UNIDAD"}, {"Marca:", "S_MARCA"},
                  {"Modelo:", "S_MODELO"}}}};
    // Group 1 is the tank, nested inside the type, so the footer sums close per tank and not per
    // vehicle type.
    d.grupo_pie = 1;
  } else if (indice == "Orden_CodVehi") {
    d.formulario = "TFormListaSaleCombusC";
    d.grupos = {{"COD_UNIDAD", {{"Código:", "COD_UNIDAD"}}},
                kGrupoDeposito,
                {"S_MATRICULA",
                 {{"Matrícula:", "S_MATRICULA"}, {"Marca:", "S_MARCA"}, {"Modelo:", "S_MODELO"},
                  {"Tipo:", "S_TIPO_VEHI"}}}};
    d.grupo_pie = 1;
  } else if (indice == "Orden_Fecha") {
    d.formulario = "TFormListaSaleCombusF";
    d.grupos = {kGrupoDeposito, {"S_MATRICULA", kVehiculoCompleto}};
    d.pie = "Totales Depósito";
    d.resumen = "Totales";
  } else if (indice == "Orden_Matri") {
    // The footer closes the vehicle group: a tank footer would print the
    // vehicle's running sums.
    d.formulario = "TFormListaSaleCombusM";
    d.grupos = {{"S_MATRICULA",
                 {{"Matrícula:", "S_MATRICULA"}, {"Código:", "COD_UNIDAD"}, {"Tipo:", "S_TIPO_VEHI"},
                  {"Marca:", "S_MARCA"}, {"Modelo:", "S_MODELO"}}},
                kGrupoDeposito};
    d.reinicia_en_cabecera = true;
  } else {
    d.formulario = "TFormListaSaleCombus";
    d.grupos = {kGrupoDeposito, {"S_MATRICULA", kVehiculoCompleto}};
    d.decimales_importe = 3;
  }
  // An empty or unknown index ends in the plain form, so it is replaced by Orden_Deposito; passed
  // on as it came, OrdenSalidas would sort by Codigo alone and split the tank groups.
  d.indice = d.formulario == "TFormListaSaleCombus" ? QString("Orden_Deposito") : indice;
  return d;
}

// No branch sets grupo_pie, so the footer belongs to the outermost group: type, code, date,
// vehicle or tank.
TDisposicionSalidas DisposicionHistoSalidas(const QString& indice) {
  TDisposicionSalidas d;
  d.pie = d.resumen = "Totales";
  d.decimales_precio_linea = d.decimales_importe_linea = 3;
  const TGrupoSalidas matricula{"S_MATRICULA", {{"Matrícula:", "S_MATRICULA"}}};
  if (indice == "Orden_TipoVehi") {
    d.formulario = "TFormListaHistoSaleCombusT";
    d.grupos = {{"TIPO_VEHI", {{"Tipo:", "S_TIPO_VEHI"}}}, kGrupoDeposito, matricula};
  } else if (indice == "Orden_CodVehi") {
    d.formulario = "TFormListaHistoSaleCombusC";
    d.grupos = {{"COD_UNIDAD", {{"Código:", "COD_UNIDAD"}}}, kGrupoDeposito, matricula};
  } else if (indice == "Orden_Fecha") {
    d.formulario = "TFormListaHistoSaleCombusF";
    d.grupos = {{"FECHA", {{"Fecha: ", "FECHA"}}}, kGrupoDeposito, matricula};
    d.reinicia_en_cabecera = true;
    // The date is already the outer group's header, so the detail lines leave it out.
    d.fecha_en_detalle = false;
  } else if (indice == "Orden_Matri") {
    d.formulario = "TFormListaHistoSaleCombusM";
    d.grupos = {matricula, kGrupoDeposito};
    d.reinicia_en_cabecera = true;
  } else {
    d.formulario = "TFormListaHistoSaleCombus";
    d.grupos = {kGrupoDeposito, {"S_MATRICULA", kVehiculoCompleto}};
    d.decimales_importe = 3;
  }
  d.indice = d.formulario == "TFormListaHistoSaleCombus" ? QString("Orden_Deposito") : indice;
  return d;
}

std::string OrdenSalidas(const QString& indice) {
  // Each index's fields; the history type report groups by the type code,
  // so its order takes the code before the name.
  if (indice == "Orden_Fecha") return "Order By Fecha, Deposito, S_Matricula, Codigo";
  if (indice == "Orden_CodVehi") return "Order By Cod_Unidad, Deposito, S_Matricula, Fecha, Codigo";
  if (indice == "Orden_TipoVehi") return "Order By Tipo_Vehi, S_Tipo_Vehi, Deposito, S_Matricula, Fecha, Codigo";
  if (indice == "Orden_Matri") return "Order By S_Matricula, Deposito, Fecha, Codigo";
  if (indice == "Orden_Deposito") return "Order By Deposito, S_Matricula, Fecha, Codigo";
  // Reached by an index outside the five; the indice of either layout is always one of them.
  return "Order By Codigo";
}

int PrepararListadoSalidas(const calc::CalcContext& ctx, const TCriteriosSalidaCombus& criterios,
                           app::lists::TProgreso& progreso) {
  // Must come first: rows left from an earlier listing would otherwise be printed with the new
  // ones.
  VaciarListadoSalidas(ctx);
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select * Into Memory DbSalComb from SaleCombus"});
  const QString filtro = FiltroSalidas(criterios);
  // With no criteria the Where is left out and the whole of SaleCombus is staged.
  if (!filtro.isEmpty()) q.Linea("Where " + calc::Ansi(filtro));
  engine::TEngineQuery& r = q.Abrir();
  calc::TTabla aux(ctx, calc::TBase::Local, "AuxSaleCombus");
  int filas = 0;
  for (r.First(); !r.Eof(); r.Next()) {
    aux->Append();
    calc::CopiarCamposIguales(r, aux.t());
    aux->Post();
    ++filas;
    progreso.Paso();
  }
  return filas;
}

void VaciarListadoSalidas(const calc::CalcContext& ctx) {
  calc::TConsulta(ctx, calc::TBase::Local, {"Delete From AuxSaleCombus"}).Ejecutar();
}

}  // namespace fuel
