/*
 * Runs the lists of expiring staff documents and their renewal editor from one table of
 * definitions per document. AbrirAvisos opens the notice table if needed and hands a TListaAvisos
 * to the caller; Renovar puts the current notice in edit and passes a TRenovacionAviso to the
 * dialog. Aceptar writes the person's row and the notice in one unit of work. The outcome travels
 * back through DialogoAceptado and MantenerAviso in the shared program state, from which Renovar
 * decides whether the notice is deleted.
 */
#include "app/catalogues/avisos_personal.h"

#include <exception>

#include "app/calc/avisos.h"
#include "app/calc/calc_datos.h"
#include "app/calc/importes_linea.h"
#include "app/catalogues/catalogos.h"
#include "app/catalogues/lista_catalogo.h"
#include "app/catalogues/personal.h"
#include "app/shell/servicios.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

// Trailing members keep their defaults where an entry omits them.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace catalogos {

namespace {

using D = TDocumentoPersonal;
using C = app::shell::TConfig;

// The entries are positional: date, validity and expiry fields of the notice come first, then
// their counterparts in Conductores. Neighbouring strings swapped by mistake would still compile
// and write to the wrong field.
std::vector<TDefinicionAviso> ConstruirAvisos() {
  std::vector<TDefinicionAviso> d;
  d.push_back({D::PermisoConducir, "CaducaPerCon", "FECHA_RENOV", "VALIDEZ", "CADUCA_PER_CON", "FECHA_RENOV",
               "VALIDEZ", "CADUCA_PER_CON", &C::Dias_Per_Con, "Permisos de conducir caducados",
               "Renovar Permiso de conducir caducado", "Caducidad Permisos de Conducir", "Permisos de Conducir",
               "Permiso de conducir: ", "Error al eliminar Permiso de conducir caducado.",
               "La base de datos de Permisos de conducir está vacía.", "Años", true, false, true});
  d.push_back({D::TarjetaTacografo, "CaducaTarCon", "FECHA_RENOV", "VALIDEZ", "CADUCA_TAR_CON", "RENOV_TAR",
               "VALIDEZ_TAR", "CADUCA_TAR", &C::Dias_Tar_Con, "Tarjetas de Conductor para descargar",
               "Caducidad Tarjeta de conductor", "Caducidad Tarjetas de Conductores", "Tarjeta de Conductor",
               "Tarjeta de Conductor: Conductor: ", "Error al eliminar Tarjeta de conductor.",
               "La base de datos de Tarjetas de Conductores está vacía.", "Años"});
  d.push_back({D::DescargaTarjeta, "CaducaDesTar", "FECHA_RENOV", "VALIDEZ", "CADUCA_DESCARGA", "RENOV_DES_TAR",
               "VALIDEZ_DES_TAR", "CADUCA_DES_TAR", &C::Dias_Des_Tar, "Tarjetas de Conductor para descargar",
               "Descargar Tarjeta de Conductor", "Caducidad Descarga Tarjetas de Conductores",
               "Descarga Tarjeta de Conductor", "Descarga Tarjeta de Conductor: Conductor: ",
               "Error al eliminar Descarga Tarjeta de Conductor.",
               "La base de datos de Descarga Tarjetas de Conductores está vacía.", "Días"});
  // The validity here is a review interval in days, not a term in years.
  d.push_back({D::PuntosCarne, "CaducaPuntosCon", "FECHA_PUNTOS", "REVISAR_PUNTOS", "CADUCA_PUNTOS", "FECHA_PUNTOS",
               "REVISAR_PUNTOS", "CADUCA_PUNTOS", &C::Dias_Puntos_Con, "Puntos Permiso de Conducir Caducados",
               "Editar Caducidad Puntos Permiso de Conducir", "Caducidad Puntos Permiso de Conducir",
               "Puntos Permiso de Conducir", "Puntos de Conductor: Conductor: ",
               "Error al eliminar Puntos de conductor.", "La base de datos de Puntos de Conductores está vacía.",
               "Días"});
  d.push_back({D::Cap, "CaducaCap", "FECHA_CAP", "VALIDEZ_CAP", "CADUCA_CAP", "FECHA_CAP", "VALIDEZ_CAP",
               "CADUCA_CAP", &C::Dias_Cap, "Certificados Cap Caducados", "Renovar Capacitación CAP",
               "Caducidad Capacitación CAP", "Certificado CAP", "Certificados Cap: Conductor: ",
               "Error al eliminar Certificados Cap.", "La base de datos de Certificados Cap está vacía.", "Años"});
  // The duration counts months, and the end date FECHA_BAJA plays the part of the expiry.
  d.push_back({D::Contrato, "CaducaContratoPer", "FECHA_ALTA", "DURACION_CONTRATO", "FECHA_BAJA", "FECHA_ALTA",
               "DURACION_CONTRATO", "FECHA_BAJA", &C::Dias_Contrato_Per, "Contratos de Trabajo Temporales Caducados",
               "Renovar Contrato Temporal", "Caducidad Contratos Temporales", "Contrato de Trabajo",
               "Contratos de Trabajo: Conductor: ", "Error al eliminar Contrato Temporal caducado.",
               "La base de datos de Contratos Temporales caducados está vacía.", "Meses"});
  d.push_back({D::Adr, "CaducaAdr", "FECHA_ADR", "VALIDEZ_ADR", "CADUCA_ADR", "FECHA_ADR", "VALIDEZ_ADR",
               "CADUCA_ADR", &C::Dias_Adr, "Carné ADR Caducados", "Renovar ADR", "Caducidad ADR", "Carné ADR",
               "Carné Adr: Conductor: ", "Error al eliminar Carné Adr.",
               "La base de datos de Carné Adr está vacía.", "Años"});
  // Each list's grid and the columns it shows after the company and the
  // person.
  const struct {
    D documento;
    const char* grid;
    // Field name and heading, in the order the columns are shown.
    std::vector<std::pair<std::string, QString>> columnas;
  } rejillas[] = {
      {D::PermisoConducir, "GridConEmpre", {{"PER_CONDUCIR", "Permisos"}, {"CADUCA_PER_CON", "Caducidad"}}},
      {D::TarjetaTacografo, "GridConEmpre", {{"FECHA_RENOV", "Renovación"}, {"CADUCA_TAR_CON", "Caducidad"}}},
      {D::DescargaTarjeta, "GridCaducaDesTar", {{"FECHA_RENOV", "Renovación"}, {"CADUCA_DESCARGA", "Caducidad"}}},
      {D::PuntosCarne,
       "GridConEmpre",
       {{"PUNTOS_PER_CON", "Puntos"},
        {"FECHA_PUNTOS", "Fecha"},
        {"CADUCA_PUNTOS", "Caducudad"},
        {"REVISAR_PUNTOS", "Días Revisión"}}},
      {D::Cap, "GridCaducaCap", {{"FECHA_CAP", "Renovación"}, {"VALIDEZ_CAP", "Validez"}, {"CADUCA_CAP", "Caducidad"}}},
      {D::Contrato,
       "GridCaducaContrato",
       {{"FECHA_ALTA", "Fecha Alta"}, {"DURACION_CONTRATO", "Meses"}, {"FECHA_BAJA", "Caducidad"}}},
      {D::Adr, "GridCaducaAdr", {{"FECHA_ADR", "Fecha"}, {"VALIDEZ_ADR", "Validez"}, {"CADUCA_ADR", "Caducidad"}}},
  };
  // Matched by document rather than by position, so the two tables may be ordered differently. A
  // definition without an entry here would keep its default grid and columns.
  for (TDefinicionAviso& aviso : d) {
    for (const auto& r : rejillas) {
      if (r.documento != aviso.documento) continue;
      aviso.grid = QString::fromLatin1(r.grid);
      aviso.columnas = r.columnas;
    }
  }
  return d;
}

// Guards the setters, which refuse to write outside these states, and the calls to Cancel.
bool EnEdicion(const engine::TEngineTable& t) {
  return t.State() == engine::TDataSetState::dsInsert || t.State() == engine::TDataSetState::dsEdit;
}

}  // namespace

// The definitions are built on the first call and kept in a static, so the returned reference
// stays valid afterwards. A document with no definition gets the first entry, the driving permit.
const TDefinicionAviso& DefinicionAviso(TDocumentoPersonal documento) {
  static const std::vector<TDefinicionAviso> definiciones = ConstruirAvisos();
  for (const TDefinicionAviso& d : definiciones) {
    if (d.documento == documento) return d;
  }
  return definiciones.front();
}

// The unit of validez depends on the document: years, months or days. The driving permit adds
// years directly, so 15/03/2024 with 5 gives 15/03/2029. The others fill just their own fields of
// an empty TDatosPersona and take the matching result of CalcularEstadoPersonal, which keeps the
// rule in one place. An invalid result means there is no expiry, and puntos matters for
// PuntosCarne alone.
QDate NuevaCaducidad(TDocumentoPersonal documento, const QDate& fecha, int validez, int puntos) {
  if (!fecha.isValid()) return {};
  if (documento == D::PermisoConducir) return SumarAnios(fecha, validez);
  calc::TDatosPersona p;
  switch (documento) {
    case D::TarjetaTacografo:
      p.renov_tar = fecha;
      p.validez_tar = validez;
      return calc::CalcularEstadoPersonal(p).tarjeta.value_or(QDate());
    case D::DescargaTarjeta:
      p.renov_des_tar = fecha;
      p.validez_des_tar = validez;
      return calc::CalcularEstadoPersonal(p).descarga.value_or(QDate());
    case D::PuntosCarne:
      p.fecha_puntos = fecha;
      p.revisar_puntos = validez;
      p.puntos = puntos;
      return calc::CalcularEstadoPersonal(p).puntos.value_or(QDate());
    case D::Cap:
      p.fecha_cap = fecha;
      p.validez_cap = validez;
      return calc::CalcularEstadoPersonal(p).cap.value_or(QDate());
    case D::Adr:
      p.fecha_adr = fecha;
      p.validez_adr = validez;
      return calc::CalcularEstadoPersonal(p).adr.value_or(QDate());
    case D::Contrato:
      p.fecha_alta = fecha;
      p.duracion_contrato = validez;
      return calc::CalcularEstadoPersonal(p).contrato.value_or(QDate());
    default:
      return {};
  }
}

// True while the new expiry is still within the warning margin. With margin 30 and today 1 June,
// an expiry on 20 June is 19 days off and keeps the notice; 1 September is 92 days off and lets it
// go. A past expiry gives a negative count and keeps it, as does a missing one.
bool MantenerTrasRenovar(const QDate& caducidad, const QDate& hoy, int margen) {
  return !caducidad.isValid() || hoy.daysTo(caducidad) <= margen;
}

// ---- Renewal editor ---------------------------------------------------------

TRenovacionAviso::TRenovacionAviso(const calc::CalcContext& ctx, TDocumentoPersonal documento,
                                   engine::TEngineTable& avisos)
    : ctx_(ctx), def_(DefinicionAviso(documento)), avisos_(avisos) {
  // Clears the answer of an earlier dialog; otherwise closing this one without accepting could be
  // taken by Renovar for an acceptance.
  ctx_.estado->DialogoAceptado = false;
}

// An invalid date formats as empty text, which is what AceptarHabilitado tests.
QString TRenovacionAviso::Fecha() const {
  return calc::Fecha(avisos_.FieldByName(def_.fecha)).toString(QStringLiteral("dd/MM/yyyy"));
}

// Null gives empty text rather than 0, so a validity not yet entered can be told from one of 0.
QString TRenovacionAviso::Validez() const {
  const engine::TField& f = avisos_.FieldByName(def_.validez);
  return f.IsNull() ? QString() : QString::number(f.AsInteger());
}

QString TRenovacionAviso::Conductor() const { return calc::Texto(avisos_.FieldByName("CONDUCTOR")); }

QString TRenovacionAviso::Caducidad() const {
  return calc::Fecha(avisos_.FieldByName(def_.caducidad)).toString(QStringLiteral("dd/MM/yyyy"));
}

bool TRenovacionAviso::FijarFecha(const QString& texto) {
  if (!EnEdicion(avisos_)) return false;
  engine::TField& f = avisos_.FieldByName(def_.fecha);
  // An untouched input mask still holds its slashes after trimming, so it is compared whole and
  // treated as an empty date.
  if (texto.trimmed().isEmpty() || texto == QStringLiteral("  /  /    ")) {
    f.Clear();
    return true;
  }
  // A date that does not exist, such as 31/02/2024, is refused and the field keeps its previous
  // value.
  const QDate fecha = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
  if (!fecha.isValid()) return false;
  f.SetAsDateTime(calc::DiaMotor(fecha));
  return true;
}

// Blank text clears the field. Text that is not a whole number, or a negative one, is refused
// without changing it; 0 is accepted.
bool TRenovacionAviso::FijarValidez(const QString& texto) {
  if (!EnEdicion(avisos_)) return false;
  engine::TField& f = avisos_.FieldByName(def_.validez);
  if (texto.trimmed().isEmpty()) {
    f.Clear();
    return true;
  }
  bool ok = false;
  const int valor = texto.trimmed().toInt(&ok);
  if (!ok || valor < 0) return false;
  f.SetAsInteger(valor);
  return true;
}

bool TRenovacionAviso::AceptarHabilitado() const { return !Fecha().isEmpty() && !Validez().isEmpty(); }

// Expects the notice in edit, as Renovar leaves it. A failure is reported and gives false, with
// DialogoAceptado not set, so the list does not delete the notice.
bool TRenovacionAviso::Aceptar() {
  app::shell::TEstadoPrograma& estado = *ctx_.estado;
  estado.MantenerAviso = false;
  try {
    calc::TUnidadTrabajo uow(ctx_);
    const QDate fecha = calc::Fecha(avisos_.FieldByName(def_.fecha));
    const int validez = calc::Entero(avisos_.FieldByName(def_.validez));
    // The contract's end date is recomputed in the notice itself: a start of 15/01/2024 and 6
    // months give 15/07/2024.
    if (def_.documento == D::Contrato) {
      engine::TField& baja = avisos_.FieldByName("FECHA_BAJA");
      if (fecha.isValid()) {
        baja.SetAsDateTime(calc::DiaMotor(SumarMeses(fecha, validez)));
      } else {
        baja.Clear();
      }
    }
    // Stays true when the person is not found, so the notice is kept.
    bool mantener = true;
    const int persona = calc::Entero(avisos_.FieldByName("COD_CONDUCTOR"));
    calc::TTabla personas(ctx_, calc::TBase::Principal, "Conductores");
    // Only this person's row; a person no longer there gets nothing.
    if (persona > 0 && personas->Locate("CODIGO", persona)) {
      // The points come from the person's stored row, not from the notice.
      const QDate caducidad =
          NuevaCaducidad(def_.documento, fecha, validez, calc::Entero(personas.Campo("PUNTOS_PER_CON")));
      personas->Edit();
      if (fecha.isValid()) {
        personas.Campo(def_.p_fecha).SetAsDateTime(calc::DiaMotor(fecha));
      } else {
        personas.Campo(def_.p_fecha).Clear();
      }
      personas.Campo(def_.p_validez).SetAsInteger(validez);
      // Without a computed expiry the person's old one is cleared, since it would no longer match
      // the date and validity just written.
      if (caducidad.isValid()) {
        personas.Campo(def_.p_caducidad).SetAsDateTime(calc::DiaMotor(caducidad));
      } else {
        personas.Campo(def_.p_caducidad).Clear();
      }
      personas->Post();
      // The margin is a pointer to a member of the configuration, so this picks the warning days
      // that belong to the document.
      mantener = MantenerTrasRenovar(caducidad, ctx_.Hoy(), ctx_.Config().*def_.margen);
    }
    // Posted before the commit so that the notice and the person's row are confirmed together.
    avisos_.Post();
    uow.Confirmar();
    // Set after the commit, so a failed save leaves it false.
    estado.MantenerAviso = mantener;
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al AÑADIR registro."));
    return false;
  }
  estado.DialogoAceptado = true;
  return true;
}

bool TRenovacionAviso::Cancelar() {
  if (EnEdicion(avisos_)) avisos_.Cancel();
  return true;
}

// False tells the caller that nothing was cancelled, either because the document does not allow
// closing this way or because the user said no.
bool TRenovacionAviso::Escape() {
  if (!def_.escape_editor) return false;
  if (!common::MostrarPregunta(QStringLiteral("Cerrar diálogo"),
                               QStringLiteral("¿Desea cerrar el diálogo sin guardar los cambios?"), true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  return Cancelar();
}

// ---- List -------------------------------------------------------------------

TListaAvisos::TListaAvisos(const calc::CalcContext& ctx, TDocumentoPersonal documento, engine::TEngineTable& avisos)
    : ctx_(ctx), def_(DefinicionAviso(documento)), avisos_(avisos) {
  // Captures the context by copy, so the function does not depend on the constructor's argument
  // outliving it. Being a replaceable member, it is tested for empty before Cerrar calls it.
  ComprobarAvisos = [ctx] {
    app::shell::TAvisos avisos;
    calc::ComprobarAvisos(ctx, avisos);
  };
}

QString TListaAvisos::NumRegistros() const {
  return avisos_.Active() ? QString::number(avisos_.RecordCount()) : QStringLiteral("0");
}

bool TListaAvisos::RenovarHabilitado() const { return avisos_.Active() && !avisos_.IsEmpty(); }

// Needs both the create and the modify right. The callback must run the dialog to its end before
// returning, because the two result flags are read straight afterwards.
void TListaAvisos::Renovar(const Abridor& abrir) {
  app::shell::TEstadoPrograma& estado = *ctx_.estado;
  if (!ComprobarDerecho(estado, estado.fCrear() && estado.fModificar())) return;
  if (avisos_.IsEmpty()) return;
  TRenovacionAviso editor(ctx_, def_.documento, avisos_);
  try {
    avisos_.Edit();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al EDITAR registro."));
    return;
  }
  abrir(editor);
  // Undoes an edit left open by a dialog closed in some other way; after a successful Aceptar the
  // row is already posted and this does nothing.
  if (EnEdicion(avisos_)) avisos_.Cancel();
  // Deletes the current row, so the dialog must leave the cursor on the notice it renewed.
  if (estado.DialogoAceptado && !estado.MantenerAviso) {
    try {
      avisos_.Delete();
    } catch (...) {
      common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al ELIMINAR registro."));
    }
  }
  estado.MantenerAviso = false;
}

// Deletes the notice alone; the person's dates in Conductores are not touched.
void TListaAvisos::Eliminar() {
  app::shell::TEstadoPrograma& estado = *ctx_.estado;
  if (!ComprobarDerecho(estado, estado.fEliminar())) return;
  if (avisos_.IsEmpty()) {
    common::MostrarMensaje(def_.error_eliminar, def_.texto_vacia, common::TipoMensaje::Error);
    return;
  }
  QString texto = def_.pregunta;
  // The permit's question text lacks the driver label that the other definitions include, so it is
  // added here after the permit classes.
  if (def_.documento == D::PermisoConducir) {
    texto += calc::Texto(avisos_.FieldByName("PER_CONDUCIR")) + "\n" + QStringLiteral("Conductor: ");
  }
  texto += calc::Texto(avisos_.FieldByName("CONDUCTOR")) + "\n" + QStringLiteral("Caducidad: ") +
           calc::Fecha(avisos_.FieldByName(def_.caducidad)).toString(QStringLiteral("dd/MM/yyyy"));
  if (!common::MostrarPregunta(QStringLiteral("Eliminar registro"), texto, true, common::BotonesPregunta::SiNo,
                               common::TipoMensaje::Confirmacion)) {
    return;
  }
  try {
    avisos_.Delete();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al ELIMINAR registro."));
  }
}

// Returns the index in force after the click. A column without an index of its own leaves the
// order as it was.
std::string TListaAvisos::ClickTitulo(const std::string& campo) {
  std::string indice;
  if (campo == "S_EMPRESA") {
    indice = "Orden_Empre";
  } else if (campo == "CONDUCTOR") {
    indice = "Orden_Conductor";
  } else if (campo == def_.caducidad) {
    indice = "Orden_Fecha";
  } else {
    return avisos_.IndexName();
  }
  avisos_.SetIndexName(indice);
  return indice;
}

// The company order is set before the check for rows and stays in force in the list afterwards.
bool TListaAvisos::PrepararInforme() {
  avisos_.SetIndexName("Orden_Empre");
  if (avisos_.IsEmpty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para listar"),
                           common::TipoMensaje::Atencion);
    return false;
  }
  return true;
}

void TListaAvisos::Cerrar() {
  if (def_.comprobar_al_cerrar && ComprobarAvisos) ComprobarAvisos();
}

// A table that is already open keeps its index and filter and is left open at the end. One opened
// here starts in driver order and is closed again.
void AbrirAvisos(const calc::CalcContext& ctx, TDocumentoPersonal documento, engine::TEngineTable& avisos,
                 const std::function<void(TListaAvisos&)>& mostrar) {
  const bool abierta_aqui = !avisos.Active();
  if (abierta_aqui) {
    avisos.SetIndexName("Orden_Conductor");
    if (documento == D::PermisoConducir) {
      // Limits the permit list to people who are active or on medical leave.
      avisos.SetFilter("Activo = True or Baja_Medica = True");
      avisos.SetFiltered(true);
    }
    avisos.Open();
  }
  // Closes the table even when the callback throws. It is declared before the list, so it is
  // destroyed after it and the list does not outlive the open table.
  struct TCierre {
    engine::TEngineTable& t;
    bool cerrar;
    ~TCierre() {
      if (cerrar) t.Close();
    }
  } cierre{avisos, abierta_aqui};
  TListaAvisos lista(ctx, documento, avisos);
  // Must not return until the list is finished with, since the closing check and the table's
  // closing follow at once.
  mostrar(lista);
  lista.Cerrar();
}

}  // namespace catalogos
