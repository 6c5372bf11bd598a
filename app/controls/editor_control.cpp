/*
 * Edits one control of a vehicle or a machine in four modes: add, edit, delete and renew. Mostrar
 * must run first: it fills Datos and keeps a copy in abierto_, the user then changes Datos, and
 * Aceptar checks and stores it. The side object lado_ supplies table and column names, so the same
 * statements serve both kinds of master. Aceptar runs its writes in one unit of work, confirmed
 * only after the last step, and any exception is reported and turned into false.
 */
#include "app/controls/editor_control.h"

#include <cmath>

#include "app/calc/caducidad_controles.h"
#include "app/calc/calc_datos.h"
#include "app/calc/campos_registro.h"
#include "app/calc/historico.h"
#include "app/controls/avisos_controles.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace controles {

using calc::Ansi;
using calc::PonerFecha;
using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

namespace {

// Looks a code up in a table and returns one of its text fields. A missing row gives a null
// string, which Mostrar uses to tell whether the configured tax exists and the Elegir methods turn
// into an empty name.
QString Nombre(const calc::CalcContext& ctx, const char* tabla, const char* campo, int codigo) {
  TConsulta q(ctx, TBase::Principal, {std::string("Select * Into Memory DbNombre from ") + tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  return q.Abrir().IsEmpty() ? QString() : calc::Texto(q.Campo(campo));
}

// No tax type, or a code with no row, counts as a rate of 0, so the amounts can still be worked
// out.
double Tasa(const calc::CalcContext& ctx, int tipo_impuesto) {
  if (tipo_impuesto <= 0) return 0;
  TConsulta q(ctx, TBase::Principal, {"Select Impuestos Into Memory DbImpuestos from Impuestos", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(tipo_impuesto);
  return q.Abrir().IsEmpty() ? 0.0 : calc::Numero(q.Campo("IMPUESTOS"));
}

// Rounds to cents, halves away from zero: 2.125 becomes 2.13 and -2.125 becomes -2.13.
double Redondeo(double v) { return std::round(v * 100.0) / 100.0; }

// A renewal shares the message for adding.
const char* TextoError(TModoControl modo) {
  switch (modo) {
    case TModoControl::Editar: return "Error al EDITAR registro.";
    case TModoControl::Eliminar: return "Error al ELIMINAR registro.";
    default: return "Error al AÑADIR registro.";
  }
}

}  // namespace

// Each step works on the already rounded result of the one before, so the stored figures add up.
// The traffic fee and the consorcio are added after tax and bear none. With importe 100, emisiones
// 20, descuento 10, a rate of 21, tasa_trafico 4.10 and consorcio 3: base 110, impuestos 23.10,
// total 140.20.
TImportesControl CalcularImportes(const TDatosControl& d, double porcentaje) {
  TImportesControl r;
  r.porcentaje = porcentaje;
  r.base = Redondeo(d.importe + d.emisiones - d.descuento);
  r.impuestos = Redondeo(r.base * porcentaje / 100.0);
  r.total = Redondeo(r.base + r.impuestos + d.tasa_trafico + d.consorcio);
  return r;
}

TEditorControl::TEditorControl(const calc::CalcContext& ctx, TModoControl modo, int vehiculo, int tipo)
    : TEditorControl(LadoVehiculos(), ctx, modo, vehiculo, tipo) {}

TEditorControl::TEditorControl(const TLadoControles& lado, const calc::CalcContext& ctx, TModoControl modo,
                               int maestro, int tipo)
    : lado_(lado), ctx_(ctx), modo_(modo), vehiculo_(maestro), tipo_abierto_(tipo) {}

// The clause leaves two parameters open, CodMatri and CodControl, and every query that uses it
// must set both.
std::string TEditorControl::DondeControl() const {
  return std::string(" Where ") + lado_.CMaestro + " = :CodMatri and " + lado_.CTipo + " = :CodControl";
}

QString TEditorControl::Titulo() const {
  // A machine's control editor names the action alone.
  if (lado_.Equipos) {
    switch (modo_) {
      case TModoControl::Anadir: return QStringLiteral("Añadir nuevo control");
      case TModoControl::Editar: return QStringLiteral("Editar Control");
      case TModoControl::Eliminar: return QStringLiteral("Eliminar Control");
      case TModoControl::Renovar: return QStringLiteral("Renovar Control");
    }
  }
  const QString vehiculo = lado_.DescribirMaestro(ctx_, vehiculo_);
  switch (modo_) {
    case TModoControl::Anadir: return "Añadir Control: " + vehiculo;
    case TModoControl::Editar: return "Editar Control: " + vehiculo;
    case TModoControl::Eliminar: return "Eliminar Control: " + vehiculo;
    case TModoControl::Renovar: return "Renovar Control: " + vehiculo;
  }
  return vehiculo;
}

// Loads the control that the master and the opening type identify, and returns false when there is
// none. Adding reads no control: it starts from empty data.
bool TEditorControl::Mostrar() {
  renovado_ = false;
  if (modo_ == TModoControl::Anadir) {
    Datos = {};
    // The configured tax is proposed only when the setting is on and its row still exists.
    if (ctx_.Config().F_Impuestos && !Nombre(ctx_, "Impuestos", "IMPUESTOS", ctx_.Config().Impuestos).isNull()) {
      Datos.tipo_impuesto = ctx_.Config().Impuestos;
    }
    abierto_ = Datos;
    return true;
  }
  TConsulta q(ctx_, TBase::Principal, {std::string("Select * Into Memory DbControl from ") + lado_.Datos + DondeControl()});
  q.Param("CodMatri").SetAsInteger(vehiculo_);
  q.Param("CodControl").SetAsInteger(tipo_abierto_);
  if (q.Abrir().IsEmpty()) return false;
  TDatosControl& d = Datos;
  d.tipo = calc::Entero(q.Campo(lado_.CTipo));
  d.s_tipo = calc::Texto(q.Campo(lado_.CSTipo));
  d.empresa = calc::Entero(q.Campo(lado_.CEmpreServ));
  d.s_empresa = calc::Texto(q.Campo("S_EMPRE_SERV"));
  d.poliza = calc::Texto(q.Campo("POLIZA_SEG"));
  d.renovacion = calc::Fecha(q.Campo("RENOVACION"));
  d.caducidad = calc::Fecha(q.Campo("CADUCIDAD"));
  d.importe = calc::Numero(q.Campo("IMPORTE"));
  d.emisiones = calc::Numero(q.Campo("CONTROL_EMISIONES"));
  d.descuento = calc::Numero(q.Campo("DESCUENTO"));
  d.tasa_trafico = calc::Numero(q.Campo("TASA_TRAFICO"));
  d.consorcio = calc::Numero(q.Campo("CONSORCIO"));
  d.tipo_impuesto = calc::Entero(q.Campo("TIPO_IMPUESTO"));
  d.anverso = calc::Texto(q.Campo("ANVERSO"));
  d.reverso = calc::Texto(q.Campo("REVERSO"));
  d.observaciones = calc::Texto(q.Campo("OBSERVACIONES"));
  // A control stored without a tax type is offered the configured one, except when it is only
  // being deleted. This comes before the copy to abierto_, so the proposal alone does not count as
  // a change in PuedeAceptar.
  if (d.tipo_impuesto == 0 && modo_ != TModoControl::Eliminar) d.tipo_impuesto = ctx_.Config().Impuestos;
  // The copy is taken before a renewal alters the data, so abierto_ holds the period as loaded.
  abierto_ = d;
  if (modo_ == TModoControl::Renovar) {
    // The new period starts where the old one ends (today when it had no
    // end); the money and the documents are the new period's own.
    d.renovacion = d.caducidad.isValid() ? d.caducidad : ctx_.Hoy();
    // Cleared only after the new start date was taken from it. An invalid date also keeps
    // PuedeAceptar false until the user enters the new expiry.
    d.caducidad = QDate();
    d.importe = d.emisiones = d.descuento = d.tasa_trafico = d.consorcio = 0;
    d.anverso.clear();
    d.reverso.clear();
    d.observaciones.clear();
  }
  return true;
}

// An unknown code leaves the name empty, and PuedeAceptar then refuses to add or renew. The name
// is cut to 40 characters.
void TEditorControl::ElegirTipo(int codigo) {
  Datos.tipo = codigo;
  Datos.s_tipo = Nombre(ctx_, lado_.Tipos, "CONTROL", codigo).left(40);
}

void TEditorControl::ElegirEmpresa(int codigo) {
  Datos.empresa = codigo;
  Datos.s_empresa = Nombre(ctx_, "EmpreServ", "EMPRESA", codigo).left(30);
}

void TEditorControl::ElegirImpuesto(int codigo) { Datos.tipo_impuesto = codigo; }

// Worked out from Datos at each call, with the rate read from the table, so the result follows
// every change the user makes.
TImportesControl TEditorControl::Importes() const { return CalcularImportes(Datos, Tasa(ctx_, Datos.tipo_impuesto)); }

// Adding and renewing need both names and both dates. Editing needs a difference from the loaded
// data and a type, but no expiry date, so an edited control may be left without one.
bool TEditorControl::PuedeAceptar() const {
  switch (modo_) {
    case TModoControl::Anadir:
    case TModoControl::Renovar:
      return !Datos.s_tipo.isEmpty() && !Datos.s_empresa.isEmpty() && Datos.renovacion.isValid() &&
             Datos.caducidad.isValid();
    case TModoControl::Editar: return !(Datos == abierto_) && Datos.tipo > 0;
    case TModoControl::Eliminar: return true;
  }
  return false;
}

bool TEditorControl::Existe(int tipo) const {
  TConsulta q(ctx_, TBase::Principal, {std::string("Select Codigo Into Memory DbControl from ") + lado_.Datos + DondeControl()});
  q.Param("CodMatri").SetAsInteger(vehiculo_);
  q.Param("CodControl").SetAsInteger(tipo);
  return !q.Abrir().IsEmpty();
}

// Writes Datos to the control's row, new or existing, together with a fresh copy of the master's
// fields and the calculated amounts. It throws when the control or its master has gone; Aceptar
// catches that before confirming, so it must be called inside its unit of work.
void TEditorControl::Guardar() {
  TTabla t(ctx_, TBase::Principal, lado_.Datos);
  if (modo_ == TModoControl::Anadir) {
    t->Append();
  } else {
    // The row is searched by the type it was opened with, because Datos.tipo may already hold the
    // new one.
    if (!t->Locate(std::string(lado_.CMaestro) + ";" + lado_.CTipo, {vehiculo_, tipo_abierto_})) {
      throw std::runtime_error("El control ya no existe");
    }
    t->Edit();
  }
  TConsulta v(ctx_, TBase::Principal, {std::string("Select * Into Memory DbVehi from ") + lado_.Maestro, "Where Codigo = :c"});
  v.Param("c").SetAsInteger(vehiculo_);
  if (v.Abrir().IsEmpty()) throw std::runtime_error(lado_.Equipos ? "El equipo ya no existe" : "El vehículo ya no existe");
  // Copies the master's fields into the control row, so they are brought up to date at every save.
  lado_.LlenarMaestro(t.t(), v.q());
  const TDatosControl& d = Datos;
  t.Campo(lado_.CTipo).SetAsInteger(d.tipo);
  t.Campo(lado_.CSTipo).SetAsString(Ansi(d.s_tipo));
  t.Campo(lado_.CEmpreServ).SetAsInteger(d.empresa);
  t.Campo("S_EMPRE_SERV").SetAsString(Ansi(d.s_empresa));
  t.Campo("POLIZA_SEG").SetAsString(Ansi(d.poliza.toUpper()));
  PonerFecha(t.Campo("RENOVACION"), d.renovacion);
  PonerFecha(t.Campo("CADUCIDAD"), d.caducidad);
  // Without an expiry date the control counts as expired.
  t.Campo("CADUCADO").SetAsBoolean(lado_.Caducado(ctx_, d.caducidad));
  t.Campo("IMPORTE").SetAsFloat(d.importe);
  t.Campo("CONTROL_EMISIONES").SetAsFloat(d.emisiones);
  t.Campo("DESCUENTO").SetAsFloat(d.descuento);
  t.Campo("TASA_TRAFICO").SetAsFloat(d.tasa_trafico);
  t.Campo("CONSORCIO").SetAsFloat(d.consorcio);
  // Without a tax type the field is emptied rather than set to 0. The tax amount below follows the
  // same rule, while the rate is still written, as 0.
  if (d.tipo_impuesto > 0) {
    t.Campo("TIPO_IMPUESTO").SetAsInteger(d.tipo_impuesto);
  } else {
    t.Campo("TIPO_IMPUESTO").Clear();
  }
  const TImportesControl imp = Importes();
  t.Campo("BASE_IMPONIBLE").SetAsFloat(imp.base);
  if (d.tipo_impuesto > 0) {
    t.Campo("IMPUESTOS").SetAsFloat(imp.impuestos);
  } else {
    t.Campo("IMPUESTOS").Clear();
  }
  t.Campo("I_TIPO_IMPUESTO").SetAsFloat(imp.porcentaje);
  t.Campo("TOTAL").SetAsFloat(imp.total);
  // The text is worked out against today's date at the moment of saving and is stored, so it does
  // not move on by itself.
  t.Campo("DIAS_FALTAN").SetAsString(Ansi(calc::TextoDiasFaltan(ctx_.Hoy(), d.caducidad)));
  t.Campo("ANVERSO").SetAsString(Ansi(d.anverso));
  t.Campo("REVERSO").SetAsString(Ansi(d.reverso));
  t.Campo("OBSERVACIONES").SetAsString(Ansi(d.observaciones));
  // The notes of the period a renewal closes go to history with it.
  if (modo_ == TModoControl::Renovar && (!lado_.Equipos || !lado_.Caducado(ctx_, d.caducidad))) {
    t.Campo("HAY_NOTAS").SetAsString("");
  }
  t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
  t->Post();
}

// The period the renewal closes, as stored, with its notes and the vehicle.
void TEditorControl::CopiarAHistorico() {
  lado_.CopiarMaestro(ctx_, vehiculo_);
  TConsulta q(ctx_, TBase::Principal, {std::string("Select * Into Memory DbControl from ") + lado_.Datos + DondeControl()});
  q.Param("CodMatri").SetAsInteger(vehiculo_);
  q.Param("CodControl").SetAsInteger(tipo_abierto_);
  if (q.Abrir().IsEmpty()) throw std::runtime_error("El control ya no existe");
  {
    TTabla h(ctx_, TBase::Principal, lado_.Histo);
    h->Append();
    // CODIGO and ANIO are left out of the copy, so the history row does not take over the
    // control's own values for them.
    calc::CopiarCamposIguales(q.q(), h.t(), {"CODIGO", "ANIO"});
    // A stored total of 0 is rebuilt from the parts, using the tax amount as stored instead of
    // calculating it again. With importe 50, emisiones 10, descuento 5, impuestos 11.55, tasa 4
    // and consorcio 2: base 55, total 72.55.
    if (calc::Numero(h.Campo("TOTAL")) == 0) {
      const double base = calc::Numero(h.Campo("IMPORTE")) + calc::Numero(h.Campo("CONTROL_EMISIONES")) -
                          calc::Numero(h.Campo("DESCUENTO"));
      h.Campo("BASE_IMPONIBLE").SetAsFloat(base);
      h.Campo("TOTAL").SetAsFloat(base + calc::Numero(h.Campo("IMPUESTOS")) + calc::Numero(h.Campo("TASA_TRAFICO")) +
                                  calc::Numero(h.Campo("CONSORCIO")));
    }
    h->Post();
  }
  // One condition serves both the copy and the delete below, so the notes removed are chosen in
  // the same way as those archived.
  const std::string donde_notas =
      std::string(" Where ") + lado_.NMaestro + " = :ICodMatri and " + lado_.NTipo + " = :ITipoControl";
  TConsulta notas(ctx_, TBase::Principal, {std::string("Select * Into Memory DbNotasControl from ") + lado_.Notas + donde_notas});
  notas.Param("ICodMatri").SetAsInteger(vehiculo_);
  notas.Param("ITipoControl").SetAsInteger(tipo_abierto_);
  engine::TEngineQuery& n = notas.Abrir();
  if (!n.IsEmpty()) {
    TTabla h(ctx_, TBase::Principal, lado_.HistoNotas);
    for (n.First(); !n.Eof(); n.Next()) {
      h->Append();
      // Each note leaves its CODIGO behind, as the control's row did.
      calc::CopiarCamposIguales(n, h.t(), {"CODIGO"});
      h->Post();
    }
  }
  // Both statements use the same two parameter names, which lets one loop fill and run them.
  for (const std::string& sql : {std::string("Delete from ") + lado_.Avisos + " Where " + lado_.AMaestro +
                                     " = :ICodMatri and " + lado_.ATipo + " = :ITipoControl",
                                 std::string("Delete from ") + lado_.Notas + donde_notas}) {
    TConsulta b(ctx_, TBase::Principal, {sql});
    b.Param("ICodMatri").SetAsInteger(vehiculo_);
    b.Param("ITipoControl").SetAsInteger(tipo_abierto_);
    b.Ejecutar();
  }
}

// Asks or checks first, then does the work of the mode. False means that nothing was confirmed:
// the user declined, the data was incomplete, the type was taken or a step failed.
bool TEditorControl::Aceptar() {
  using common::MostrarMensaje;
  using common::TipoMensaje;
  if (modo_ == TModoControl::Eliminar) {
    if (!common::MostrarPregunta("Eliminar Registro", "¿Desea ELIMINAR el registro actual?", true,
                                 common::BotonesPregunta::SiNo, TipoMensaje::Confirmacion)) {
      return false;
    }
  } else if (!PuedeAceptar()) {
    return false;
  }
  // The duplicate check is limited to a new control or a changed type; an edit that keeps its type
  // would find its own row and be refused.
  const bool otro_tipo = modo_ == TModoControl::Anadir || (modo_ == TModoControl::Editar && Datos.tipo != tipo_abierto_);
  if (otro_tipo && Existe(Datos.tipo)) {
    MostrarMensaje("Atención", QString("El Control seleccionado existe para este ") + lado_.NombreMaestro,
                   TipoMensaje::Atencion);
    return false;
  }
  renovado_ = false;
  try {
    // Everything up to Confirmar belongs to this unit. An exception leaves the block before that
    // call, so the steps already done are never confirmed.
    calc::TUnidadTrabajo uow(ctx_);
    switch (modo_) {
      case TModoControl::Anadir:
        Guardar();
        Paso("guardado");
        EscribirAvisoLado(lado_, ctx_, vehiculo_, Datos.tipo);
        break;
      case TModoControl::Editar: {
        // Both tables point to the control by master and type, so a changed type would leave their
        // rows attached to the old one. Anterior picks the old rows and Nuevo relabels them.
        if (Datos.tipo != tipo_abierto_) {
          // The notice row and the notes follow the control to its new type.
          for (const std::string& sql :
               {std::string("Update ") + lado_.Avisos + " Set " + lado_.ATipo + " = :Nuevo, " + lado_.ASTipo +
                    " = :SNuevo Where " + lado_.AMaestro + " = :ICodMatri and " + lado_.ATipo + " = :Anterior",
                std::string("Update ") + lado_.Notas + " Set " + lado_.NTipo + " = :Nuevo, " + lado_.NSTipo +
                    " = :SNuevo Where " + lado_.NMaestro + " = :ICodMatri and " + lado_.NTipo + " = :Anterior"}) {
            TConsulta q(ctx_, TBase::Principal, {sql});
            q.Param("Nuevo").SetAsInteger(Datos.tipo);
            q.Param("SNuevo").SetAsString(Ansi(Datos.s_tipo));
            q.Param("ICodMatri").SetAsInteger(vehiculo_);
            q.Param("Anterior").SetAsInteger(tipo_abierto_);
            q.Ejecutar();
          }
        }
        Guardar();
        Paso("guardado");
        const bool caducado = lado_.Caducado(ctx_, Datos.caducidad);
        // An expiry that has passed keeps its notice, refreshed for vehicles; one still valid
        // makes the notice pointless and it is removed. The row has been saved by then, with its
        // new type.
        if (caducado) {
          if (!lado_.Equipos) RefrescarAvisoExistente(ctx_, vehiculo_, Datos.tipo, Datos.tipo);
        } else {
          QuitarAvisoLado(lado_, ctx_, vehiculo_, Datos.tipo);
        }
        EscribirAvisoLado(lado_, ctx_, vehiculo_, Datos.tipo);
        break;
      }
      case TModoControl::Eliminar: {
        // The rows that depend on the control go first, notices and then notes, and the control
        // itself last.
        for (const std::string& sql :
             {std::string("Delete from ") + lado_.Avisos + " Where " + lado_.AMaestro + " = :ICodMatri and " +
                  lado_.ATipo + " = :ITipoControl",
              std::string("Delete from ") + lado_.Notas + " Where " + lado_.NMaestro + " = :ICodMatri and " +
                  lado_.NTipo + " = :ITipoControl",
              std::string("Delete from ") + lado_.Datos + " Where " + lado_.CMaestro + " = :ICodMatri and " +
                  lado_.CTipo + " = :ITipoControl"}) {
          TConsulta q(ctx_, TBase::Principal, {sql});
          q.Param("ICodMatri").SetAsInteger(vehiculo_);
          q.Param("ITipoControl").SetAsInteger(tipo_abierto_);
          q.Ejecutar();
          Paso("borrado");
        }
        break;
      }
      case TModoControl::Renovar: {
        const bool caducado = lado_.Caducado(ctx_, Datos.caducidad);
        // The old period is archived only when the new expiry is still ahead. A renewal entered
        // with a date that has already passed just overwrites the row, and no history is written.
        if (!caducado) {
          CopiarAHistorico();
          Paso("historico");
        }
        Guardar();
        Paso("guardado");
        if (caducado && !lado_.Equipos) RefrescarAvisoExistente(ctx_, vehiculo_, Datos.tipo, Datos.tipo);
        EscribirAvisoLado(lado_, ctx_, vehiculo_, Datos.tipo);
        break;
      }
    }
    uow.Confirmar();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), TextoError(modo_));
    return false;
  }
  // Set only after the unit was confirmed, so a failed renewal leaves renovado_ false. From here
  // the stored row carries Datos.tipo, and a further Aceptar has to search by that type.
  renovado_ = modo_ == TModoControl::Renovar;
  tipo_abierto_ = Datos.tipo;
  return true;
}

}  // namespace controles
