/*
 * Drives a document editor from opening to Accept or Cancel around one edit session, edicion_.
 * AbrirDocumento creates the session under the reserved or existing code; Aceptar then hangs the
 * editor's own steps on its hooks and lets it run them. GuardarRegistro writes the record and
 * moves staged lines when the code changed, which must happen before totals are summed. codigo_
 * ties these steps together, since both the record and its lines are found by it.
 */
#include "app/kit/editor_documento.h"

#include <set>
#include <stdexcept>

#include "app/calc/campos_registro.h"
#include "app/calc/contadores.h"
#include "app/calc/prox_mantto_vehiculo.h"
#include "common/excepciones.h"

namespace kit {

void PonerTextoCampo(engine::TField& campo, const QString& valor) { calc::PonerTexto(campo, valor); }

void PonerFechaCampo(engine::TField& campo, const QDate& valor) { calc::PonerFecha(campo, valor); }

void LecturaInicial(const TContador& propietario, int& kilometros, double& horas) {
  // Control 0 sets just the kilometres, 1 just the hours, and another value both. What is not set
  // keeps the caller's value.
  if (propietario.Control != 1) kilometros = propietario.Kilometros;
  if (propietario.Control != 0) horas = propietario.Horas;
}

std::optional<QString> NombrePorCodigo(const calc::CalcContext& ctx, const std::string& tabla,
                                       const std::string& campo, int codigo) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select " + campo + " Into Memory DbNombre from " + tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  // No row gives nullopt, which a caller can tell from a row whose name is empty.
  if (q.q().IsEmpty()) return std::nullopt;
  return calc::Texto(q.Campo(campo));
}

TEditorDocumento::TEditorDocumento(const calc::CalcContext& ctx, int modo, int propietario, int codigo,
                                   const TDeclaracionEditor& declaracion)
    : ctx_(ctx), modo_(modo), codigo_(codigo), propietario_(propietario), declaracion_(declaracion) {}

TEditorDocumento::~TEditorDocumento() = default;

TPropietario TEditorDocumento::Propietario() const {
  return {declaracion_.campo_propietario, propietario_, declaracion_.campo_texto, TextoPropietario()};
}

void TEditorDocumento::AbrirDocumento(const std::function<void()>& nuevo,
                                      const std::function<void(calc::TConsulta&)>& leer) {
  if (modo_ == 1) {
    codigo_ = calc::ReservarCodigo(ctx_, declaracion_.tabla);
    // The session exists before `nuevo` runs, so that callback can already use it.
    edicion_ = std::make_unique<calc::TEdicionDocumento>(ctx_, *declaracion_.tipo, codigo_, true);
    nuevo();
    return;
  }
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory DbDocumento from " + declaracion_.tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo_);
  q.Abrir();
  // A missing record throws before the session is created, so edicion_ stays null and a later
  // Aceptar returns false.
  if (q.q().IsEmpty()) throw std::runtime_error(declaracion_.no_encontrado);
  leer(q);
  edicion_ = std::make_unique<calc::TEdicionDocumento>(ctx_, *declaracion_.tipo, codigo_, false);
}

bool TEditorDocumento::MostrarDocumento(const std::function<void()>& pasos) {
  try {
    pasos();
    return true;
  } catch (...) {
    common::tExcepcion::Registrar(std::current_exception(), ErrorAlIntentar(modo_));
    return false;
  }
}

void TEditorDocumento::GuardarRegistro(const std::function<void(calc::TTabla&)>& campos,
                                       const std::function<void(calc::TTabla&)>& totales) {
  calc::TTabla t(ctx_, calc::TBase::Principal, declaracion_.tabla);
  // The filter is lifted so that Locate can find the record even if a filter would hide it.
  t->SetFiltered(false);
  if (modo_ == 1) {
    t->Append();
  } else {
    if (!t->Locate("CODIGO", codigo_)) throw std::runtime_error(declaracion_.no_encontrado);
    t->Edit();
  }
  campos(t);
  t->Post();
  if (modo_ == 1) {
    // The code is known for certain only after Post. If 120 was reserved and the row got 121, the
    // lines are moved from 120 to 121, and codigo_ changes afterwards because the move needs the
    // old value.
    const int dado = calc::Entero(t.Campo("CODIGO"));
    // Another workstation may have taken the reserved code: the staged rows follow.
    calc::ReclaveDocumentoNuevo(
        ctx_, *edicion_, codigo_, dado,
        {declaracion_.campo_propietario, propietario_, declaracion_.columnas_propietario});
    codigo_ = dado;
  }
  if (!totales) return;
  // The totals go in a second edit because SumaLineas searches by codigo_: before the code is
  // settled it would look for the lines under the wrong one.
  if (!t->Locate("CODIGO", codigo_)) throw std::runtime_error(declaracion_.no_encontrado);
  t->Edit();
  totales(t);
  t->Post();
}

double TEditorDocumento::SumaLineas(const std::string& tabla,
                                    std::initializer_list<const char*> campos) const {
  // Lines journalled by this session are collected by code, so its own additions can be told from
  // those of others.
  std::set<int> propias;
  for (const auto& anotada : edicion_->LineasAnotadas()) {
    if (anotada.tabla->detalle == tabla) propias.insert(anotada.linea);
  }
  calc::TConsulta q(
      ctx_, calc::TBase::Principal,
      {"Select * Into Memory DbSuma from " + tabla,
       "Where " + declaracion_.tipo->clave + " = :d and " + declaracion_.campo_propietario + " = :p"});
  q.Param("d").SetAsInteger(codigo_);
  q.Param("p").SetAsInteger(propietario_);
  double suma = 0;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    // Rows added ("A", or "S" for a substitution) by another session.
    const QString accion = calc::Texto(q.Campo("ACCION")).trimmed();
    // An "A" row missing from this session's journal is skipped; one found there is summed, and so
    // are rows with other flags, such as "M".
    if ((accion == "A" || accion == "S") && !propias.count(calc::Entero(q.Campo("CODIGO")))) continue;
    for (const char* campo : campos) suma += calc::Numero(q.Campo(campo));
  }
  return suma;
}

double TEditorDocumento::PonerTotalesLineas(calc::TTabla& t, const std::string& mano_obra,
                                            const std::string& materiales, const std::string& externa) const {
  const double mob = SumaLineas(mano_obra, {"TOTAL"});
  const double mat = SumaLineas(materiales, {"TOTAL"});
  t.Campo("TOTAL_MOB").SetAsFloat(mob);
  t.Campo("TOTAL_MAT").SetAsFloat(mat);
  // Without an external table TOTAL_REP_EXT is not written. With one, labour 100, parts 50 and
  // external 30 + 20 return 200.
  if (externa.empty()) return mob + mat;
  const double ext = SumaLineas(externa, {"TOTAL_MOB", "TOTAL_MAT"});
  t.Campo("TOTAL_REP_EXT").SetAsFloat(ext);
  return mob + mat + ext;
}

void TEditorDocumento::ContadoresVehiculo(int control) {
  // The vehicle's counter is updated before its next maintenance is calculated, so the calculation
  // comes after the new reading.
  calc::ActualizarContadorVehiculo(ctx_, declaracion_.tabla, codigo_, propietario_, control, "Kilometros",
                                   "Horas", ctx_.estado->PantallaActual);
  Paso("contadores");
  calc::CalcularProxManttoVehiculo(ctx_, propietario_, true, ctx_.estado->FiltroVehiculos);
}

bool TEditorDocumento::Aceptar() {
  if (!edicion_) return false;
  if (modo_ == 3) {
    // Deletion goes through Borrar and does not set the save hooks or call AntesDeAceptar.
    if (!AceptarEliminacion(
            declaracion_.pregunta_eliminar, [this] { return Borrar(); }, escritas_))
      return false;
  } else {
    if (!AntesDeAceptar()) return false;
    // The hooks must be in place before AceptarDocumento, which runs the session: Guardar belongs
    // before the stock step and TrasStock after it.
    edicion_->AntesDelStock = [this] { Guardar(); };
    edicion_->TrasPasoStock = [this] {
      Paso("stock");
      TrasStock();
    };
    // Rolled back on a failure: the reserved code and the journals stand as before.
    if (!AceptarDocumento(*edicion_, codigo_, escritas_)) return false;
    // The declared tables are added only after success, on top of those the session reported.
    escritas_.insert(declaracion_.escritas.begin(), declaracion_.escritas.end());
  }
  aceptado_ = true;
  ctx_.estado->DialogoAceptado = true;
  return true;
}

bool TEditorDocumento::Cancelar() {
  // HayCambios is asked only when a session exists; with none, CancelarEdicion gets a null pointer
  // and returns true.
  return CancelarEdicion(edicion_.get(), edicion_ && HayCambios(), escritas_);
}

bool TEditorDocumento::Escape() { return EscaparEdicion(edicion_.get(), escritas_); }

}  // namespace kit
