/*
 * Fills in fields of the fuel, tyre, article, order, maintenance and trailer tables, rebuilds the
 * completed tasks and deletes equipment rows without vehicle. Functions that set a field on a
 * whole table go through Recorrer051, which edits and posts each row. Those that depend on a
 * lookup load it before the loop and, in the loops shown here, skip an unmatched row before Edit,
 * so it is neither changed nor counted with Punto. Lookups go by code or by text, according to
 * what the older rows hold.
 */
#include "app/migration/niveles_051_076.h"

#include <cmath>
#include <map>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/copia_por_codigo.h"
#include "app/shell/line_money.h"

namespace migracion {
namespace {

// Calls arreglo with the row already in edit and posts it afterwards, so arreglo should only set
// fields and neither move the cursor nor post. Each row is posted and counted, even if arreglo
// changed nothing.
template <typename F>
void Recorrer051(const TNivelEnCurso& nivel, std::string_view tabla, F&& arreglo) {
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
  for (t->First(); !t->Eof(); t->Next()) {
    t->Edit();
    arreglo(t);
    t->Post();
    nivel.Punto();
  }
}

// Sets 1 on all rows without a condition, so an order number already there is overwritten.
void OrdenUno(const TNivelEnCurso& nivel, std::string_view tabla, std::string_view campo) {
  Recorrer051(nivel, tabla, [&](calc::TTabla& t) { t.Campo(campo).SetAsInteger(1); });
}

}  // namespace

void OrdenCombusVehiculos(TNivelEnCurso& nivel) { OrdenUno(nivel, "CombusVehi", "ORDEN_COMBUS"); }
void OrdenPrimeraLineaCombus(TNivelEnCurso& nivel) { OrdenUno(nivel, "Combustible", "ORDEN_COMBUS1"); }
void OrdenPrimeraLineaCombusEqui(TNivelEnCurso& nivel) { OrdenUno(nivel, "CombusEqui", "ORDEN_COMBUS1"); }

// Takes price, family and rate from the tyre's article, replacing what the tyre had. The rate is
// read through a second cursor because it has to be rounded, not copied: 9.5 and 10.5 both become
// 10.
void MaterialRuedas(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo articulos(nivel.ctx(), "StockRep", {"PRECIO", "IMPUESTOS", "GRUPO"});
  calc::TTabla ruedas(nivel.ctx(), calc::TBase::Principal, "Ruedas");
  calc::TTabla buscar(nivel.ctx(), calc::TBase::Principal, "StockRep");
  for (ruedas->First(); !ruedas->Eof(); ruedas->Next()) {
    const engine::TValue articulo = ruedas.Campo("COD_ARTICULO").Value();
    if (!articulos.Tiene(articulo) || !buscar->Locate("CODIGO", articulo)) continue;
    ruedas->Edit();
    // A tyre row stands for a single piece, so its unit price and its amount before tax agree.
    ruedas.Campo("CANTIDAD").SetAsInteger(1);
    articulos.Asignar(articulo, ruedas.t(), {{"PRECIO_MAT", "PRECIO"}, {"GRUPO_REPU", "GRUPO"}});
    // The rate as the nearest whole number, halves to even.
    ruedas.Campo("TIPO_IMPU_MAT").SetAsInteger(int(std::nearbyint(calc::Numero(buscar.Campo("IMPUESTOS")))));
    ruedas->Post();
    nivel.Punto();
  }
}

void PrecioMaterialRuedas(TNivelEnCurso& nivel) {
  calc::TTabla ruedas(nivel.ctx(), calc::TBase::Principal, "Ruedas");
  for (ruedas->First(); !ruedas->Eof(); ruedas->Next()) {
    // Only a tyre with an amount and no price goes on; a price already present is kept. An amount
    // of 180 becomes a price of 180, which is right for a quantity of 1.
    if (ruedas.Campo("IMPORTE_MAT").IsNull() || !ruedas.Campo("PRECIO_MAT").IsNull()) continue;
    ruedas->Edit();
    ruedas.Campo("PRECIO_MAT").Assign(ruedas.Campo("IMPORTE_MAT"));
    ruedas->Post();
    nivel.Punto();
  }
}

// Changes what MEDIDA means in StockRep: it held the size's text and afterwards holds the code of
// that size, written as text. A size stored with code 12 leaves "12". Articles whose text matches
// no size keep it.
void MedidaArticulos(TNivelEnCurso& nivel) {
  const TCopiaPorTexto medidas(nivel.ctx(), "Neumaticos", "MEDIDA", {"CODIGO"});
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "StockRep");
  for (t->First(); !t->Eof(); t->Next()) {
    const auto* medida = medidas.Buscar(t.Campo("MEDIDA"));
    if (medida == nullptr) continue;
    const engine::TValue& codigo = medida->at("CODIGO");
    t->Edit();
    // The kind is checked before reading the integer; a code of another kind is written as "0".
    t.Campo("MEDIDA").SetAsString(std::to_string(codigo.GetKind() == engine::TValue::Kind::Integer ? codigo.Integer() : 0));
    t->Post();
    nivel.Punto();
  }
}

void PedidoLineasPedido(TNivelEnCurso& nivel) {
  // The first order of each number.
  std::map<std::int64_t, std::int64_t> pedidos;
  {
    // try_emplace keeps the first order met and ignores later ones with the same number. If orders
    // 4 and 9 both have number 120 and 4 is read first, lines of order number 120 get COD_PEDIDO
    // 4.
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select CODIGO, NUM_PEDIDO From PedidoRep"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
      if (!r.FieldByName("NUM_PEDIDO").IsNull())
        pedidos.try_emplace(r.FieldByName("NUM_PEDIDO").AsLargeInt(), r.FieldByName("CODIGO").AsLargeInt());
  }
  calc::TTabla lineas(nivel.ctx(), calc::TBase::Principal, "Repuestos");
  for (lineas->First(); !lineas->Eof(); lineas->Next()) {
    const engine::TField& numero = lineas.Campo("PEDIDO");
    if (numero.IsNull()) continue;
    const auto pedido = pedidos.find(numero.AsLargeInt());
    // A number that no order has leaves the line's COD_PEDIDO as it was.
    if (pedido == pedidos.end()) continue;
    lineas->Edit();
    lineas.Campo("COD_PEDIDO").SetAsLargeInt(pedido->second);
    lineas->Post();
    nivel.Punto();
  }
}

void LineasCombusEquipos(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo equipos(nivel.ctx(), "Equipos1", {"CODIGO", "MATRI_EQUI", "COD_EQUIPO", "S_TIPO_EQUI"});
  const TCopiaPorCodigo combustibles(nivel.ctx(), "Combustibles", {"COMBUSTIBLE"});
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "CombusEqui");
  for (t->First(); !t->Eof(); t->Next()) {
    const engine::TValue equipo = t.Campo("COD_EQUIPO").Value();
    if (!equipos.Tiene(equipo)) continue;
    t->Edit();
    // Two similar names differ here: COD_EQUIPO of the line is the key of Equipos1 and is written
    // back unchanged, while COD_EQUI receives the equipment's own COD_EQUIPO field.
    equipos.Asignar(equipo, t.t(),
                    {{"COD_EQUIPO", "CODIGO"}, {"S_MATRI_EQUI", "MATRI_EQUI"}, {"COD_EQUI", "COD_EQUIPO"},
                     {"S_EQUIPO", "S_TIPO_EQUI"}});
    combustibles.Asignar(t.Campo("COMBUSTIBLE1").Value(), t.t(), {{"S_COMBUSTIBLE1", "COMBUSTIBLE"}});
    t.Campo("COMBUS_PROPIO1").SetAsBoolean(true);
    t.Campo("ORDEN_COMBUS1").SetAsInteger(1);
    // The amount is recomputed from quantity and price, so 40 at 1.5 gives 60 whatever was stored.
    app::shell::EscribirMoneda(t.Campo("IMPORTE1"),
                               app::shell::Producto(app::shell::LeerMonedaCero(t.Campo("CANTIDAD1")),
                                                    app::shell::LeerMonedaCero(t.Campo("PRECIO1"))));
    // Agrees with COMBUS_PROPIO1, set to true above for the same row.
    t.Campo("S_DEPOSITO1").SetAsString("Propio");
    t->Post();
    nivel.Punto();
  }
}

void PrimeraLineaCombus(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo combustibles(nivel.ctx(), "Combustibles", {"COMBUSTIBLE"});
  Recorrer051(nivel, "Combustible", [&](calc::TTabla& t) {
    t.Campo("ORDEN_COMBUS1").SetAsInteger(1);
    combustibles.Asignar(t.Campo("COMBUSTIBLE1").Value(), t.t(), {{"S_COMBUSTIBLE1", "COMBUSTIBLE"}});
    const engine::TField& propio = t.Campo("COMBUS_PROPIO1");
    // Only rows marked as own fuel get the text; with a null or false mark S_DEPOSITO1 keeps its
    // value.
    if (!propio.IsNull() && propio.AsBoolean()) t.Campo("S_DEPOSITO1").SetAsString("Propio");
  });
}

// Null and 0 both count as having no vehicle.
void DotacionSinVehiculo(TNivelEnCurso& nivel) {
  calc::TConsulta borrar(nivel.ctx(), calc::TBase::Principal,
                         {"Delete from Dotacion", "Where Matricula is null or Matricula = 0"});
  borrar.Ejecutar();
}

// The match is by the task's text, so a task worded differently from the catalogue keeps its
// COD_TAREA.
void CodigoTareaProxMantto(TNivelEnCurso& nivel) {
  const TCopiaPorTexto tareas(nivel.ctx(), "TareasMantto", "TAREA", {"CODIGO"});
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "ProxMantto");
  for (t->First(); !t->Eof(); t->Next()) {
    if (tareas.Buscar(t.Campo("TAREA")) == nullptr) continue;
    t->Edit();
    tareas.Asignar(t.Campo("TAREA"), t.t(), {{"COD_TAREA", "CODIGO"}});
    t->Post();
    nivel.Punto();
  }
}

void TareasRealizadas(TNivelEnCurso& nivel) {
  // Emptying first lets the table be rebuilt from the maintenance without doubling its rows.
  BorrarTodo(nivel, "TareasManttoRealizadas");
  const TCopiaPorTexto tareas(nivel.ctx(), "TareasMantto", "TAREA", {"CODIGO", "TAREA"});
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"MATRICULA"});
  calc::TTabla realizadas(nivel.ctx(), calc::TBase::Principal, "TareasManttoRealizadas");
  calc::TConsulta mantto(nivel.ctx(), calc::TBase::Principal,
                         {"Select CODIGO, MATRICULA, FECHA, TAREA From Mantenimiento"});
  for (engine::TEngineQuery& m = mantto.Abrir(); !m.Eof(); m.Next()) {
    const engine::TValue vehiculo = m.FieldByName("MATRICULA").Value();
    if (!vehiculos.Tiene(vehiculo)) continue;
    // One maintenance can name several tasks, one per line, and each known line becomes its own
    // row. Three lines with two in the catalogue give two rows sharing the same COD_MANTTO; the
    // third is left out.
    for (const std::string& linea : Lineas(m.FieldByName("TAREA").AsString())) {
      if (tareas.Buscar(linea) == nullptr) continue;
      realizadas->Append();
      realizadas.Campo("MATRICULA").Assign(m.FieldByName("MATRICULA"));
      vehiculos.Asignar(vehiculo, realizadas.t(), {{"S_MATRICULA", "MATRICULA"}});
      // Both the code and the text come from the catalogue, so S_TAREA has its wording, not that
      // of the maintenance.
      tareas.Asignar(linea, realizadas.t(), {{"TAREA", "CODIGO"}, {"S_TAREA", "TAREA"}});
      realizadas.Campo("FECHA").Assign(m.FieldByName("FECHA"));
      realizadas.Campo("COD_MANTTO").Assign(m.FieldByName("CODIGO"));
      MarcarPrueba(realizadas.t());
      realizadas->Post();
    }
    // Counted once per maintenance of a known vehicle, however many tasks it gave.
    nivel.Punto();
  }
}

// A trailer takes the state of the vehicle its COD_MATRI points to, not one found by its own code.
void EstadoRemolques(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"ESTADO_VEHI"});
  CopiarPorCodigo(nivel, "Remolques", "COD_MATRI", vehiculos, {{"ESTADO_VEHI", "ESTADO_VEHI"}});
}

void MarcaModeloSalidasCombus(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"S_MARCA", "S_MODELO"});
  CopiarPorCodigo(nivel, "SaleCombus", "MATRICULA", vehiculos, {{"S_MARCA", "S_MARCA"}, {"S_MODELO", "S_MODELO"}});
}

}  // namespace migracion
