/*
 * Repairs tyre, breakdown, stock issue, order and interval data for the first levels of the
 * ladder. The functions are reached through kArreglos, each inside the unit of work opened by
 * EjecutarNivel. Many first read a look-up table into a TCopiaPorCodigo or TCopiaPorClaves and
 * then fill codes or texts in the target table from it. Their order matters: PlatasYLineasAverias
 * moves issues to history, VehiculoEquipoSalidas then gives both issue tables the vehicle code,
 * and LineasAveriasDeSalidas copies that code into the breakdown lines, where
 * ArticuloFamiliaLineas later fills article and group.
 */
#include "app/migration/niveles_003_024.h"

#include <map>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/copia_por_claves.h"
#include "app/migration/copia_por_codigo.h"
#include "app/shell/line_money.h"

namespace migracion {
namespace {

using app::shell::LeerMonedaCero;

// Appends the tyre history row of a retired tyre: the tyre's data and the
// vehicle's plate, brand and model texts, state "S".
void MigrarHistoRuedas(const TNivelEnCurso& nivel, const engine::TDataSet& rueda, const TCopiaPorCodigo& vehiculos) {
  // The single FECHA and KILOMETROS of the tyre each fill two history fields. The row in Ruedas is
  // left for the caller to delete once this one is posted.
  calc::TTabla historia(nivel.ctx(), calc::TBase::Principal, "HistoRuedas");
  historia->Append();
  if (!rueda.FieldByName("FECHA").IsNull())
    Asignar(rueda, historia.t(), {{"FECHA", "FECHA"}, {"FECHA_SUSTI", "FECHA"}});
  Asignar(rueda, historia.t(),
          {{"MATRICULA", "MATRICULA"},
           {"KILOMETROS", "KILOMETROS"},
           {"KM_SUSTI", "KILOMETROS"},
           {"S_MARCA_NEU", "S_MARCA_NEU"},
           {"IMPORTE_MAT", "IMPORTE_MAT"},
           {"S_MEDIDA_NEU", "S_MEDIDA_NEU"},
           {"OBSERVACIONES", "OBSERVACIONES"}});
  vehiculos.Asignar(rueda.FieldByName("MATRICULA").Value(), historia.t(),
                    {{"S_MATRICULA", "MATRICULA"}, {"S_MARCA_VEHI", "S_MARCA"}, {"S_MODELO_VEHI", "S_MODELO"}});
  historia.Campo("ESTADO_1").SetAsString("S");
  MarcarPrueba(historia.t());
  historia->Post();
}

// Moves up to `cuantas` parts issues of a plate not linked to a
// breakdown into their history table.
void MigrarHistoSaleRep(const TNivelEnCurso& nivel, const std::string& matricula, int cuantas) {
  if (cuantas <= 0) return;
  calc::TTabla salidas(nivel.ctx(), calc::TBase::Principal, "SalidaRep");
  calc::TTabla historia(nivel.ctx(), calc::TBase::Principal, "HistoSaleRep");
  // Each pass searches afresh, as the row found before has been deleted; without the Delete the
  // same issue would be copied again. With cuantas 3 and two matching issues, two are moved and
  // the third search returns.
  for (int i = 0; i < cuantas; ++i) {
    if (!salidas->Locate("S_MATRI_VEHI;COD_AVERIA", {engine::TValue(matricula), engine::TValue(std::int64_t{0})}))
      return;
    historia->Append();
    // The history row gets its own code.
    calc::CopiarCamposIguales(salidas.t(), historia.t(), {"CODIGO"});
    historia->Post();
    salidas->Delete();
    nivel.Punto();
  }
}

}  // namespace

// Goes from tyre to size in two steps: the vehicle's DatosTec row gives the size code, and
// Neumaticos gives the text for that code. A tyre is left as it is when its vehicle has no such
// row or the code is not in Neumaticos; both are checked before Edit, so a skipped tyre is not
// opened for editing.
void MedidaRuedas(TNivelEnCurso& nivel) {
  const TCopiaPorClaves datos_tec(nivel.ctx(), "DatosTec", {"MATRICULA"}, {"MEDIDA_NEU"});
  const TCopiaPorCodigo medidas(nivel.ctx(), "Neumaticos", {"CODIGO", "MEDIDA"});
  calc::TTabla ruedas(nivel.ctx(), calc::TBase::Principal, "Ruedas");
  for (ruedas->First(); !ruedas->Eof(); ruedas->Next()) {
    const TFilaCopia* datos = datos_tec.Buscar(ruedas.t(), {"MATRICULA"});
    if (datos == nullptr) continue;
    const auto medida = datos->find("MEDIDA_NEU");
    if (medida == datos->end() || !medidas.Tiene(medida->second)) continue;
    ruedas->Edit();
    medidas.Asignar(medida->second, ruedas.t(), {{"MEDIDA_NEU", "CODIGO"}, {"S_MEDIDA_NEU", "MEDIDA"}});
    ruedas->Post();
    nivel.Punto();
  }
}

void EstadoAveriasCerradas(TNivelEnCurso& nivel) {
  calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Update Averias Set ESTADO = 'R'", "Where ESTADO = 'C'"});
  q.Ejecutar();
}

// TAREA = 0 alone would miss the null ones, since in SQL a comparison with null is not true.
void IntervalosSinTarea(TNivelEnCurso& nivel) {
  calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Delete from Intervalos", "Where TAREA is null or TAREA = 0"});
  q.Ejecutar();
}

// Rebuilds TareasMantto and ProxMantto from ProxMantto1 in two passes over the same query: the
// first creates a task for each distinct text and notes its code, the second writes the rows with
// those codes. Whatever the two tables held is deleted first. ProxMantto1 is emptied last, after
// the inner block has ended and its query and tables are destroyed.
void ProxManttoAntiguo(TNivelEnCurso& nivel) {
  BorrarTodo(nivel, "TareasMantto");
  BorrarTodo(nivel, "ProxMantto");
  {
    calc::TTabla tareas(nivel.ctx(), calc::TBase::Principal, "TareasMantto");
    calc::TTabla prox(nivel.ctx(), calc::TBase::Principal, "ProxMantto");
    calc::TConsulta antiguas(nivel.ctx(), calc::TBase::Principal, {"Select * From ProxMantto1"});
    engine::TEngineQuery& r = antiguas.Abrir();
    // The tasks first, each text once, in the older table's order.
    std::map<std::string, std::int64_t> codigos;
    for (r.First(); !r.Eof(); r.Next()) {
      const engine::TField& tarea = r.FieldByName("TAREA");
      if (tarea.IsNull() || codigos.count(tarea.AsString()) > 0) continue;
      tareas->Append();
      EscribirTextoCortado(tareas.Campo("TAREA"), tarea.AsString());
      MarcarPrueba(tareas.t());
      tareas->Post();
      codigos[tarea.AsString()] = tareas.Campo("CODIGO").AsLargeInt();
    }
    for (r.First(); !r.Eof(); r.Next()) {
      prox->Append();
      Asignar(r, prox.t(),
              {{"MATRICULA", "MATRICULA"},
               {"TAREA", "TAREA"},
               {"KMPROXMANTTO", "KMPROXMANTTO"},
               {"HORASPROXMANTTO", "HORASPROXMANTTO"},
               {"KILOMETROS", "KILOMETROS"},
               {"HORAS", "HORAS"},
               {"COD_TAREA", "COD_TAREA"},
               {"COD_MANTTO", "COD_MANTTO"}});
      // The zero date stands for no date.
      const engine::TField& fecha_prox = r.FieldByName("FECHAPROXMANTTO");
      if (!fecha_prox.IsNull() && fecha_prox.AsFloat() != 0) prox.Campo("FECHAPROXMANTTO").Assign(fecha_prox);
      // The column itself may be missing: FindField then gives null, and FECHA is not written.
      if (const engine::TField* fecha = r.FindField("FECHA"); fecha != nullptr && !fecha->IsNull())
        prox.Campo("FECHA").Assign(*fecha);
      const engine::TField& tarea = r.FieldByName("TAREA");
      // Replaces the COD_TAREA copied above, because the tasks have just been created anew. The
      // text is sure to be in the map, as the first pass saw the same rows, so at() does not
      // throw.
      if (!tarea.IsNull()) prox.Campo("COD_TAREA").SetAsLargeInt(codigos.at(tarea.AsString()));
      MarcarPrueba(prox.t());
      prox->Post();
      nivel.Punto();
    }
  }
  BorrarTodo(nivel, "ProxMantto1");
}

// Lists the codes first and deletes afterwards, so that no row disappears under the query that is
// reading Ruedas. A tyre in state S whose vehicle is not in Matriculas is not listed and stays in
// Ruedas.
void RuedasRetiradasAlHistorico(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"MATRICULA", "S_MARCA", "S_MODELO"});
  std::vector<engine::TValue> retiradas;
  {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select CODIGO, MATRICULA From Ruedas", "Where ESTADO_1 = 'S'"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
      if (vehiculos.Tiene(r.FieldByName("MATRICULA").Value())) retiradas.push_back(r.FieldByName("CODIGO").Value());
  }
  calc::TTabla ruedas(nivel.ctx(), calc::TBase::Principal, "Ruedas");
  for (const engine::TValue& codigo : retiradas) {
    if (!ruedas->Locate("CODIGO", codigo)) continue;
    MigrarHistoRuedas(nivel, ruedas.t(), vehiculos);
    ruedas->Delete();
    nivel.Punto();
  }
}

// Works in three steps: plate texts for the breakdowns, one parts line for each breakdown with a
// parts total above 0, and the move of unlinked issues to history.
void PlatasYLineasAverias(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"MATRICULA"});
  CopiarPorCodigo(nivel, "Averias", "MATRICULA", vehiculos, {{"S_MATRICULA", "MATRICULA"}});
  {
    calc::TTabla lineas(nivel.ctx(), calc::TBase::Principal, "RepuAverias");
    calc::TConsulta averias(nivel.ctx(), calc::TBase::Principal,
                            {"Select CODIGO, MATRICULA, FECHAINICIO, MATERIALES, TOTAL_REP From Averias",
                             "Where TOTAL_REP > 0"});
    for (engine::TEngineQuery& a = averias.Abrir(); !a.Eof(); a.Next()) {
      lineas->Append();
      lineas.Campo("FECHA").Assign(a.FieldByName("FECHAINICIO"));
      lineas.Campo("MATRICULA").Assign(a.FieldByName("MATRICULA"));
      lineas.Campo("COD_AVERIA").Assign(a.FieldByName("CODIGO"));
      EscribirTextoCortado(lineas.Campo("REPUESTOS"), a.FieldByName("MATERIALES").AsString());
      // The older total becomes a line of one unit, so price, amount, base and total are the same
      // figure: a TOTAL_REP of 120 is written to all four.
      lineas.Campo("CANTIDAD").SetAsInteger(1);
      for (const char* campo : {"PRECIO", "IMPORTE", "BASE_IMPONIBLE", "TOTAL"})
        lineas.Campo(campo).Assign(a.FieldByName("TOTAL_REP"));
      MarcarPrueba(lineas.t());
      lineas->Post();
      nivel.Punto();
    }
  }
  // Each vehicle's issues not linked to a breakdown go to history, one
  // per breakdown of the vehicle in the pending state.
  std::map<std::int64_t, int> pendientes;
  {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select MATRICULA From Averias", "Where ESTADO_AVER = 0"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
      if (!r.FieldByName("MATRICULA").IsNull()) ++pendientes[r.FieldByName("MATRICULA").AsLargeInt()];
  }
  // Averias knows the vehicle by code but SalidaRep is searched by plate text, so this query turns
  // one into the other.
  calc::TConsulta matriculas(nivel.ctx(), calc::TBase::Principal, {"Select CODIGO, MATRICULA From Matriculas"});
  for (engine::TEngineQuery& v = matriculas.Abrir(); !v.Eof(); v.Next()) {
    const auto cuantas = pendientes.find(v.FieldByName("CODIGO").AsLargeInt());
    if (cuantas == pendientes.end() || v.FieldByName("MATRICULA").IsNull()) continue;
    MigrarHistoSaleRep(nivel, v.FieldByName("MATRICULA").AsString(), cuantas->second);
  }
}

// The S_ fields are matched with the plate, and the code found goes to the field of the same name
// without S_. The history table gets the same treatment, as level 9 may just have moved issues
// into it.
void VehiculoEquipoSalidas(TNivelEnCurso& nivel) {
  const TCopiaPorClaves vehiculos(nivel.ctx(), "Matriculas", {"MATRICULA"}, {"CODIGO"});
  const TCopiaPorClaves equipos(nivel.ctx(), "Equipos1", {"MATRI_EQUI"}, {"CODIGO"});
  for (const char* tabla : {"SalidaRep", "HistoSaleRep"}) {
    EnlazarConCopia(nivel, tabla, vehiculos, {"S_MATRI_VEHI"}, {{"MATRI_VEHI", "CODIGO"}});
    EnlazarConCopia(nivel, tabla, equipos, {"S_MATRI_EQUI"}, {{"MATRI_EQUI", "CODIGO"}});
  }
}

// Makes a breakdown line from each issue that names a breakdown, then recomputes the amount of
// every issue. salidas serves both passes, while lineas is closed with the inner block.
void LineasAveriasDeSalidas(TNivelEnCurso& nivel) {
  const TCopiaPorClaves articulos(nivel.ctx(), "StockRep", {"ARTICULO"}, {"CODIGO"});
  calc::TTabla salidas(nivel.ctx(), calc::TBase::Principal, "SalidaRep");
  {
    calc::TTabla lineas(nivel.ctx(), calc::TBase::Principal, "RepuAverias");
    for (salidas->First(); !salidas->Eof(); salidas->Next()) {
      if (calc::Numero(salidas.Campo("COD_AVERIA")) <= 0) continue;
      lineas->Append();
      lineas.Campo("MATRICULA").Assign(salidas.Campo("MATRI_VEHI"));
      EscribirTextoCortado(lineas.Campo("REPUESTOS"), salidas.Campo("ARTICULO").AsString());
      lineas.Campo("COD_AVERIA").Assign(salidas.Campo("COD_AVERIA"));
      lineas.Campo("CANTIDAD").Assign(salidas.Campo("CANTIDAD"));
      // Asignar also tells whether the article was found by name; price and tax are taken from the
      // issue in that case alone. This has to come before the amount, which is computed from the
      // line's own fields.
      if (articulos.Asignar(salidas.t(), {"ARTICULO"}, lineas.t(), {{"COD_ARTICULO", "CODIGO"}})) {
        lineas.Campo("IMPUESTOS").Assign(salidas.Campo("IMPUESTOS"));
        lineas.Campo("PRECIO").Assign(salidas.Campo("PRECIO"));
      }
      const auto importe = app::shell::Producto(LeerMonedaCero(lineas.Campo("CANTIDAD")), LeerMonedaCero(lineas.Campo("PRECIO")));
      app::shell::EscribirMoneda(lineas.Campo("IMPORTE"), importe);
      app::shell::EscribirMoneda(lineas.Campo("TOTAL"), importe + LeerMonedaCero(lineas.Campo("IMPUESTOS")));
      if (!salidas.Campo("FECHA").IsNull()) lineas.Campo("FECHA").Assign(salidas.Campo("FECHA"));
      EscribirTextoCortado(lineas.Campo("NOTAS"), salidas.Campo("OBSERVACIONES").AsString());
      lineas.Campo("REFERENCIA").Assign(salidas.Campo("REFERENCIA"));
      MarcarPrueba(lineas.t());
      lineas->Post();
      nivel.Punto();
    }
  }
  // Every issue's amount: quantity x price plus quantity x tax.
  for (salidas->First(); !salidas->Eof(); salidas->Next()) {
    // Quantity 2, price 10 and tax 3 give 20 + 6 = 26. Issues without a breakdown are included.
    const auto cantidad = LeerMonedaCero(salidas.Campo("CANTIDAD"));
    salidas->Edit();
    app::shell::EscribirMoneda(salidas.Campo("IMPORTE"),
                               app::shell::Producto(cantidad, LeerMonedaCero(salidas.Campo("PRECIO"))) +
                                   app::shell::Producto(cantidad, LeerMonedaCero(salidas.Campo("IMPUESTOS"))));
    salidas->Post();
    nivel.Punto();
  }
}

void PedidosDeRecepciones(TNivelEnCurso& nivel) {
  calc::TTabla pedidos(nivel.ctx(), calc::TBase::Principal, "PedidoRep");
  // A single existing order is enough to make the fix do nothing, so orders already entered are
  // not mixed with ones made from receipts.
  if (pedidos->RecordCount() > 0) return;
  const TCopiaPorClaves proveedores(nivel.ctx(), "Proveedores", {"PROVEEDOR"}, {"CODIGO"});
  // The personnel table has no name field of that kind any more: the
  // look-up finds nobody and the order keeps no operator.
  const TCopiaPorClaves personas(nivel.ctx(), "Conductores", {"NOMBRE"}, {"CODIGO"});
  calc::TConsulta recepciones(nivel.ctx(), calc::TBase::Principal, {"Select * From RecepRep"});
  // One order per receipt row: two receipts with the same NUM_PEDIDO give two orders.
  for (engine::TEngineQuery& r = recepciones.Abrir(); !r.Eof(); r.Next()) {
    pedidos->Append();
    Asignar(r, pedidos.t(), {{"NUM_PEDIDO", "NUM_PEDIDO"}, {"FECHA_PEDIDO", "FECHA_PEDIDO"}, {"REFERENCIA", "REFERENCIA"}});
    proveedores.Asignar(r, {"PROVEEDOR"}, pedidos.t(), {{"PROVEEDOR", "CODIGO"}});
    personas.Asignar(r, {"PEDIDO_POR"}, pedidos.t(), {{"OPERARIO", "CODIGO"}});
    pedidos.Campo("ESTADO").SetAsString("C");
    MarcarPrueba(pedidos.t());
    pedidos->Post();
    nivel.Punto();
  }
}

// The supplier code is filled just for rows whose article and reference are both matched, as the
// others are skipped before Edit.
void ArticuloProveedorPedidos(TNivelEnCurso& nivel) {
  const TCopiaPorClaves articulos(nivel.ctx(), "StockRep", {"ARTICULO", "REFERENCIA"}, {"CODIGO"});
  const TCopiaPorClaves proveedores(nivel.ctx(), "Proveedores", {"PROVEEDOR"}, {"CODIGO"});
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "Repuestos");
  for (t->First(); !t->Eof(); t->Next()) {
    const TFilaCopia* articulo = articulos.Buscar(t.t(), {"ARTICULO", "REFERENCIA"});
    if (articulo == nullptr) continue;
    t->Edit();
    AsignarDeFila(*articulo, t.t(), {{"COD_ARTICULO", "CODIGO"}});
    proveedores.Asignar(t.t(), {"PROVEEDOR"}, t.t(), {{"COD_PROVEEDOR", "CODIGO"}});
    t->Post();
    nivel.Punto();
  }
}

// Article and reference form the key together, so two articles of the same name are told apart by
// reference.
void ArticuloRecepciones(TNivelEnCurso& nivel) {
  const TCopiaPorClaves articulos(nivel.ctx(), "StockRep", {"ARTICULO", "REFERENCIA"}, {"CODIGO"});
  EnlazarConCopia(nivel, "RecepRep", articulos, {"ARTICULO", "REFERENCIA"}, {{"COD_ARTICULO", "CODIGO"}});
}

void ArticuloSalidas(TNivelEnCurso& nivel) {
  const TCopiaPorClaves articulos(nivel.ctx(), "StockRep", {"ARTICULO", "REFERENCIA"}, {"CODIGO"});
  EnlazarConCopia(nivel, "SalidaRep", articulos, {"ARTICULO", "REFERENCIA"}, {{"COD_ARTICULO", "CODIGO"}});
}

void VehiculoHistoControles(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"MATRICULA", "COD_UNIDAD"});
  CopiarPorCodigo(nivel, "HistoControles", "MATRICULA", vehiculos,
                  {{"S_MATRICULA", "MATRICULA"}, {"COD_UNIDAD", "COD_UNIDAD"}});
}

// One list of assignments serves the three tables because they share the target field names; what
// differs is the field matched with the article's name, ARTICULO in the issues and REPUESTOS in
// the lines.
void ArticuloFamiliaLineas(TNivelEnCurso& nivel) {
  const TCopiaPorClaves articulos(nivel.ctx(), "StockRep", {"ARTICULO"}, {"CODIGO", "GRUPO"});
  const TAsignaciones codigos{{"COD_ARTICULO", "CODIGO"}, {"GRUPO_REPU", "GRUPO"}};
  EnlazarConCopia(nivel, "SalidaRep", articulos, {"ARTICULO"}, codigos);
  EnlazarConCopia(nivel, "RepuMantto", articulos, {"REPUESTOS"}, codigos);
  EnlazarConCopia(nivel, "RepuAverias", articulos, {"REPUESTOS"}, codigos);
}

void UnidadTipoSalidasCombus(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"COD_UNIDAD", "S_TIPOVEHI"});
  CopiarPorCodigo(nivel, "SaleCombus", "MATRICULA", vehiculos,
                  {{"COD_UNIDAD", "COD_UNIDAD"}, {"S_TIPO_VEHI", "S_TIPOVEHI"}});
}

// The type comes from a vehicle of the same brand and model, not through a vehicle code, and both
// fields have to match.
void TipoVehiculoIntervalos(TNivelEnCurso& nivel) {
  const TCopiaPorClaves vehiculos(nivel.ctx(), "Matriculas", {"MARCA", "MODELO"}, {"TIPO_VEHI", "S_TIPOVEHI"});
  EnlazarConCopia(nivel, "Intervalos", vehiculos, {"MARCA", "MODELO"},
                  {{"TIPO_VEHI", "TIPO_VEHI"}, {"S_TIPOVEHI", "S_TIPOVEHI"}});
}

}  // namespace migracion
