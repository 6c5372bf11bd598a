/*
 * Lists, deletes, restores and moves the spare-part rows of a vehicle. Deleting copies the rows
 * from the main database into a local journal before removing them; restoring appends the
 * journalled rows to the main table again and then empties the journal for that vehicle. The move
 * dialog works apart from the journal: it offers plates and unit codes, turns the chosen text into
 * a target vehicle and, on Aceptar, replaces the row by a copy that belongs to the target.
 */
#include "app/vehicles/repu_matri.h"

#include <algorithm>
#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/catalogues/lista_catalogo.h"
#include "common/mensajes.h"

namespace vehicles {
namespace {

using calc::TBase;
using calc::TConsulta;

// The column name goes straight into the SQL text of FilasRepuMatri, so only the names listed here
// can reach it. An unknown or empty index gives nullptr, which the caller must test.
const char* CampoIndice(const std::string& indice) {
  static const std::pair<const char*, const char*> campos[] = {
      {"Orden_Referencia", "Referencia"}, {"Orden_Articulo", "Articulo"}, {"Orden_Marca", "Marca_Arti"},
      {"Orden_Modelo", "Modelo_Arti"},    {"Orden_Tipo", "Tipo"},         {"Orden_Medida", "Medida"},
      {"Orden_Proveedor", "S_Proveedor"},
  };
  for (const auto& [nombre, campo] : campos) {
    if (indice == nombre) return campo;
  }
  return nullptr;
}

bool Preguntar(const QString& pregunta) {
  return common::MostrarPregunta("Atención", pregunta, true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

// Copies the rows the condition selects into the journal and deletes them.
int JournalizarYBorrar(const calc::CalcContext& ctx, const std::string& condicion, int valor) {
  // The same condition serves the select and the delete below, so it must hold the parameter :v
  // and nothing else to bind.
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbRepu from RepuMatri", condicion});
  q.Param("v").SetAsInteger(valor);
  engine::TEngineQuery& r = q.Abrir();
  if (r.IsEmpty()) return 0;
  calc::TTabla diario(ctx, TBase::Local, "AuxRepuMatri");
  int n = 0;
  for (r.First(); !r.Eof(); r.Next(), ++n) {
    // The copy goes first and the delete last: if journalling throws, the rows are still in
    // RepuMatri.
    diario->Append();
    calc::CopiarCamposIguales(r, diario.t());
    // Set after the field copy, so the copy cannot overwrite it.
    diario.Campo("ACCION").SetAsString("E");
    diario->Post();
  }
  TConsulta del(ctx, TBase::Principal, {"Delete from RepuMatri", condicion});
  del.Param("v").SetAsInteger(valor);
  del.Ejecutar();
  return n;
}

}  // namespace

const std::vector<std::string>& IndicesRepuMatri() {
  static const std::vector<std::string> indices = {"Orden_Referencia", "Orden_Articulo", "Orden_Marca",
                                                    "Orden_Modelo",     "Orden_Tipo",     "Orden_Medida",
                                                    "Orden_Proveedor"};
  return indices;
}

std::vector<TFilaRepuMatri> FilasRepuMatri(const calc::CalcContext& ctx, int vehiculo, const std::string& indice) {
  const char* campo = CampoIndice(indice);
  // Codigo as second key gives rows with equal values a fixed order: "Orden_Marca" sorts by
  // "Marca_Arti, Codigo", while "" sorts by "Codigo" alone.
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory DbRepuMatri from RepuMatri", "Where Matricula = :c",
               std::string("Order By ") + (campo != nullptr ? std::string(campo) + ", Codigo" : "Codigo")});
  q.Param("c").SetAsInteger(vehiculo);
  engine::TEngineQuery& r = q.Abrir();
  std::vector<TFilaRepuMatri> filas;
  for (r.First(); !r.Eof(); r.Next()) {
    filas.push_back({calc::Entero(r.FieldByName("CODIGO")), calc::Texto(r.FieldByName("REFERENCIA")),
                     calc::Texto(r.FieldByName("ARTICULO")), calc::Texto(r.FieldByName("MARCA_ARTI")),
                     calc::Texto(r.FieldByName("MODELO_ARTI")), calc::Texto(r.FieldByName("TIPO")),
                     calc::Texto(r.FieldByName("MEDIDA")), calc::Texto(r.FieldByName("S_PROVEEDOR"))});
  }
  return filas;
}

bool EliminarRepuMatri(const calc::CalcContext& ctx, int linea) {
  if (!Preguntar("¿Desea eliminar el registro seleccionado?")) return false;
  return JournalizarYBorrar(ctx, "Where Codigo = :v", linea) > 0;
}

bool EliminarTodosRepuMatri(const calc::CalcContext& ctx, int vehiculo) {
  if (!Preguntar("¿Desea eliminar todos los registros?")) return false;
  return JournalizarYBorrar(ctx, "Where Matricula = :v", vehiculo) > 0;
}

// Looks only at the local journal, by vehicle, so rows journalled for another vehicle do not
// count.
bool HayRepuMatriEliminados(const calc::CalcContext& ctx, int vehiculo) {
  TConsulta q(ctx, TBase::Local, {"Select Codigo Into Memory DbAux from AuxRepuMatri", "Where Matricula = :c"});
  q.Param("c").SetAsInteger(vehiculo);
  return !q.Abrir().IsEmpty();
}

// The journal is emptied only after the commit. If an append throws, OlvidarRepuMatri is not
// reached and the journalled rows remain for another try.
void RestaurarRepuMatri(const calc::CalcContext& ctx, int vehiculo) {
  TConsulta q(ctx, TBase::Local, {"Select * Into Memory DbAux from AuxRepuMatri", "Where Matricula = :c"});
  q.Param("c").SetAsInteger(vehiculo);
  engine::TEngineQuery& r = q.Abrir();
  {
    calc::TUnidadTrabajo uow(ctx);
    calc::TTabla repu(ctx, TBase::Principal, "RepuMatri");
    for (r.First(); !r.Eof(); r.Next()) {
      repu->Append();
      // CODIGO is left out, so a restored row does not take back its former code; a code
      // remembered from before the deletion must not be used to find it.
      calc::CopiarCamposIguales(r, repu.t(), {"CODIGO"});
      repu->Post();
    }
    uow.Confirmar();
  }
  OlvidarRepuMatri(ctx, vehiculo);
}

void OlvidarRepuMatri(const calc::CalcContext& ctx, int vehiculo) {
  TConsulta del(ctx, TBase::Local, {"Delete from AuxRepuMatri", "Where Matricula = :c"});
  del.Param("c").SetAsInteger(vehiculo);
  del.Ejecutar();
}

TMoverRepuVehi::TMoverRepuVehi(const calc::CalcContext& ctx, int linea) : ctx_(ctx), linea_(linea) { Candidatos(); }

// Each list is sorted on its own, so the same position in both need not be the same vehicle. A
// choice therefore has to be passed on as text, not as an index.
void TMoverRepuVehi::Candidatos() {
  matriculas_.clear();
  codigos_.clear();
  TConsulta q(ctx_, TBase::Principal,
              {"Select Matricula, Cod_Unidad Into Memory BdTabla from Matriculas" +
               calc::CondicionVehiculos(ctx_.estado->FiltroVehiculos)});
  engine::TEngineQuery& r = q.Abrir();
  for (r.First(); !r.Eof(); r.Next()) {
    matriculas_ << calc::Texto(r.FieldByName("MATRICULA"));
    codigos_ << calc::Texto(r.FieldByName("COD_UNIDAD"));
  }
  matriculas_.sort();
  codigos_.sort();
}

bool TMoverRepuVehi::ElegirMatricula(const QString& matricula) {
  if (matricula.isEmpty()) return false;
  TConsulta q(ctx_, TBase::Principal,
              {"Select Codigo, Matricula, Cod_Unidad Into Memory BdTabla from Matriculas", "Where Matricula = :m"});
  q.Param("m").SetAsString(calc::Ansi(matricula));
  return Tomar(q);
}

bool TMoverRepuVehi::ElegirCodUnidad(const QString& cod_unidad) {
  if (cod_unidad.isEmpty()) return false;
  std::string condicion = calc::CondicionVehiculos(ctx_.estado->FiltroVehiculos);
  // Without a filter the text becomes " Where Cod_Unidad = :u"; with one, " and Cod_Unidad = :u"
  // follows the filter's own Where. Ordering by Codigo makes the lowest code win when several
  // vehicles share a unit code.
  condicion += (condicion.empty() ? " Where " : " and ") + std::string("Cod_Unidad = :u");
  TConsulta q(ctx_, TBase::Principal,
              {"Select Codigo, Matricula, Cod_Unidad Into Memory BdTabla from Matriculas" + condicion,
               "Order By Codigo"});
  q.Param("u").SetAsString(calc::Ansi(cod_unidad));
  return Tomar(q);
}

// Code, plate and unit code are replaced together or not at all, so the texts shown belong to the
// vehicle in destino_.
bool TMoverRepuVehi::Tomar(calc::TConsulta& q) {
  q.Abrir();
  if (q.q().IsEmpty()) return false;
  destino_ = calc::Entero(q.Campo("CODIGO"));
  matricula_ = calc::Texto(q.Campo("MATRICULA"));
  cod_unidad_ = calc::Texto(q.Campo("COD_UNIDAD"));
  return true;
}

// A target of 0 makes PuedeAceptar false again. The candidates are read anew, so they follow the
// filter as it is now.
void TMoverRepuVehi::EliminarFiltro() {
  destino_ = 0;
  matricula_.clear();
  cod_unidad_.clear();
  Candidatos();
}

bool TMoverRepuVehi::Aceptar() {
  if (!catalogos::ComprobarDerecho(*ctx_.estado, ctx_.estado->fModificar())) return false;
  if (!PuedeAceptar()) return false;
  calc::TUnidadTrabajo uow(ctx_);
  // The row is read into memory before the delete, because the append below takes its values from
  // there. If the row is gone, the method leaves without committing and the target is kept.
  TConsulta fila(ctx_, TBase::Principal, {"Select * Into Memory DbMover from RepuMatri", "Where Codigo = :c"});
  fila.Param("c").SetAsInteger(linea_);
  fila.Abrir();
  if (fila.q().IsEmpty()) return false;
  TConsulta del(ctx_, TBase::Principal, {"Delete from RepuMatri", "Where Codigo = :c"});
  del.Param("c").SetAsInteger(linea_);
  del.Ejecutar();
  calc::TTabla repu(ctx_, TBase::Principal, "RepuMatri");
  repu->Append();
  calc::CopiarCamposIguales(fila.q(), repu.t(), {"CODIGO"});
  // These two must follow the copy, which brings the plate and vehicle code of the former vehicle.
  repu.Campo("MATRICULA").SetAsInteger(destino_);
  repu.Campo("S_MATRICULA").SetAsString(calc::Ansi(matricula_));
  repu->Post();
  // The appended row has a code of its own. linea_ follows it, so another Aceptar on this object
  // moves the same part and does not look for the deleted row.
  linea_ = calc::Entero(repu.Campo("CODIGO"));
  uow.Confirmar();
  return true;
}

}  // namespace vehicles
