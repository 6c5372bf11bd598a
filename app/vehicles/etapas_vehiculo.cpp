#include "app/vehicles/etapas_vehiculo.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "app/purchasing/linea_material.h"
#include "app/vehicles/dotacion_sesion.h"
#include "app/vehicles/repu_matri.h"

namespace vehicles {

namespace {

using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

void Vaciar(const calc::CalcContext& ctx, const std::string& diario) {
  TConsulta q(ctx, TBase::Local, {"Delete from " + diario});
  q.Ejecutar();
}

}  // namespace

const std::vector<std::string>& DiariosEditorVehiculo() {
  static const std::vector<std::string> diarios = {"AuxCombustible", "AuxCombusVehi", "AuxConductorVehi",
                                                   "AuxDotacion",    "AuxRepuMatri",  "AuxIntervalosMantto"};
  return diarios;
}

TEtapasVehiculo::TEtapasVehiculo(const calc::CalcContext& ctx, int vehiculo, bool nuevo)
    : ctx_(ctx), vehiculo_(vehiculo), previsto_(vehiculo), sesion_(ctx, TipoDocumentoVehiculo(), vehiculo, nuevo) {
  for (const std::string& diario : DiariosEditorVehiculo()) Vaciar(ctx_, diario);
  calc::TUnidadTrabajo uow(ctx_);
  for (const char* tabla : {"Dotacion", "CombusVehi", "ConductorVehi"}) {
    TConsulta q(ctx_, TBase::Principal, {std::string("Delete from ") + tabla, "Where Matricula = :CodMatri"});
    q.Param("CodMatri").SetAsInteger(0);
    q.Ejecutar();
  }
  uow.Confirmar();
}

const calc::TTablaLineas& TEtapasVehiculo::Tabla(const std::string& tabla) const {
  for (const calc::TTablaLineas& t : sesion_.Tipo().lineas) {
    if (t.detalle == tabla) return t;
  }
  throw std::out_of_range("The vehicle editor stages no lines of " + tabla);
}

void TEtapasVehiculo::AnotarLinea(const std::string& tabla, int linea, calc::TAccionLinea accion) {
  const calc::TTablaLineas& t = Tabla(tabla);
  const bool modificado = accion == calc::TAccionLinea::Modificar;
  if (t.piezas) {
    // The old article and quantity, for the stock step.
    TConsulta q(ctx_, TBase::Principal,
                {"Select Herramienta, Cantidad Into Memory DbLinea from Dotacion", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(linea);
    q.Abrir();
    const int articulo = q.q().IsEmpty() ? 0 : calc::Entero(q.Campo("HERRAMIENTA"));
    const double cantidad = q.q().IsEmpty() ? 0 : calc::Numero(q.Campo("CANTIDAD"));
    sesion_.AnotarLinea(t, linea, accion, modificado, articulo, cantidad);
    return;
  }
  sesion_.AnotarLinea(t, linea, accion, modificado);
  if (accion == calc::TAccionLinea::Anadir) anadidas_.insert({tabla, linea});
}

bool TEtapasVehiculo::HayCambios() const {
  return sesion_.HayCambios() || HayRepuMatriEliminados(ctx_, previsto_);
}

std::set<int> TEtapasVehiculo::LineasAnadidas(const std::string& tabla) const {
  std::set<int> lineas;
  if (tabla == "Dotacion") {
    // The tool editor journals through the session directly.
    TConsulta q(ctx_, TBase::Local,
                {"Select Cod_Dotacion Into Memory DbAnadidas from AuxDotacion", "Where Accion = 'A'"});
    engine::TEngineQuery& r = q.Abrir();
    for (r.First(); !r.Eof(); r.Next()) lineas.insert(calc::Entero(r.FieldByName("COD_DOTACION")));
    return lineas;
  }
  for (const auto& [t, linea] : anadidas_) {
    if (t == tabla) lineas.insert(linea);
  }
  return lineas;
}

void TEtapasVehiculo::Reasignar(int codigo) {
  if (codigo == vehiculo_) return;
  for (const char* tabla : {"CombusVehi", "ConductorVehi", "Dotacion"}) {
    for (int linea : LineasAnadidas(tabla)) {
      TConsulta q(ctx_, TBase::Principal,
                  {std::string("Update ") + tabla + " Set Matricula = :m", "Where Codigo = :c and Matricula = :p"});
      q.Param("m").SetAsInteger(codigo);
      q.Param("c").SetAsInteger(linea);
      q.Param("p").SetAsInteger(vehiculo_);
      q.Ejecutar();
    }
  }
  Fijar(codigo);
}

void TEtapasVehiculo::Fijar(int codigo) {
  vehiculo_ = codigo;
  sesion_.FijarDocumento(codigo);
}

void TEtapasVehiculo::ActualizarMatricula(const QString& matricula) const {
  for (const char* tabla : {"CombusVehi", "Dotacion", "RepuMatri"}) {
    TConsulta q(ctx_, TBase::Principal,
                {std::string("Update ") + tabla + " Set S_Matricula = :s", "Where Matricula = :m"});
    q.Param("s").SetAsString(calc::Ansi(matricula));
    q.Param("m").SetAsInteger(vehiculo_);
    q.Ejecutar();
  }
}

void TEtapasVehiculo::ArchivarRenovaciones() const {
  TConsulta q(ctx_, TBase::Local, {"Select * Into Memory DbAux from AuxDotacion", "Where Accion = :SAccion"});
  q.Param("SAccion").SetAsString("R");
  engine::TEngineQuery& r = q.Abrir();
  if (r.IsEmpty()) return;
  TTabla histo(ctx_, TBase::Principal, "HistoDotacion");
  for (r.First(); !r.Eof(); r.Next()) {
    histo->Append();
    calc::CopiarCamposIguales(r, histo.t());
    histo.Campo("MATRICULA").SetAsInteger(vehiculo_);
    histo.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
    histo->Post();
  }
}

calc::TTablasEscritas TEtapasVehiculo::Confirmar() {
  // Stock and issues of the tools (checked against the warehouse again),
  // the lines' flags cleared; the journal rows go with it.
  calc::TTablasEscritas escritas = purchasing::AceptarDocumento(ctx_, sesion_);
  OlvidarRepuMatri(ctx_, previsto_);
  anadidas_.clear();
  return escritas;
}

void TEtapasVehiculo::RestaurarRenovadas(const std::vector<std::pair<int, std::vector<engine::TValue>>>& filas) {
  if (filas.empty()) return;
  TConsulta campos(ctx_, TBase::Local, {"Select * Into Memory DbCampos from AuxDotacion", "Where Codigo = 0"});
  campos.Abrir();
  calc::TUnidadTrabajo uow(ctx_);
  TTabla dotacion(ctx_, TBase::Principal, "Dotacion");
  for (const auto& [linea, valores] : filas) {
    if (dotacion->Locate("CODIGO", linea)) continue;
    dotacion->Append();
    for (int i = 0; i < campos.q().FieldCount(); ++i) {
      engine::TField* f = dotacion->FindField(campos.q().Fields(i).FieldName());
      if (f == nullptr || f->FieldKind() != engine::TFieldKind::fkData ||
          f->DataType() == engine::TFieldType::ftAutoInc) {
        continue;
      }
      f->SetValue(valores[i]);
    }
    // The renewal row carries the new leaving date and reason: the line
    // itself had none.
    dotacion.Campo("FECHA_BAJA").Clear();
    dotacion.Campo("MOTIVO_BAJA").SetAsString("");
    dotacion->Post();
    const int nueva = calc::Entero(dotacion.Campo("CODIGO"));
    TConsulta salidas(ctx_, TBase::Principal, {"Update SalidaRep Set Cod_Dotacion = :n", "Where Cod_Dotacion = :v"});
    salidas.Param("n").SetAsInteger(nueva);
    salidas.Param("v").SetAsInteger(linea);
    salidas.Ejecutar();
  }
  uow.Confirmar();
}

calc::TTablasEscritas TEtapasVehiculo::Deshacer() {
  // A tool line journalled first as a renewal ("R") counts as an addition
  // for the session, which would delete it: keep its copy to put it back.
  std::vector<std::pair<int, std::vector<engine::TValue>>> renovadas;
  {
    TConsulta q(ctx_, TBase::Local, {"Select * Into Memory DbAux from AuxDotacion", "Order By Codigo"});
    engine::TEngineQuery& r = q.Abrir();
    std::set<int> vistas;
    for (r.First(); !r.Eof(); r.Next()) {
      const int linea = calc::Entero(r.FieldByName("COD_DOTACION"));
      if (!vistas.insert(linea).second || calc::Texto(r.FieldByName("ACCION")) != QStringLiteral("R")) continue;
      std::vector<engine::TValue> valores;
      for (int i = 0; i < r.FieldCount(); ++i) valores.push_back(r.Fields(i).Value());
      renovadas.push_back({linea, std::move(valores)});
    }
  }
  calc::TTablasEscritas escritas = sesion_.Cancelar();
  RestaurarRenovadas(renovadas);
  if (HayRepuMatriEliminados(ctx_, previsto_)) {
    RestaurarRepuMatri(ctx_, previsto_);
    escritas.insert("RepuMatri");
  }
  anadidas_.clear();
  for (const std::string& diario : DiariosEditorVehiculo()) Vaciar(ctx_, diario);
  return escritas;
}

}  // namespace vehicles
