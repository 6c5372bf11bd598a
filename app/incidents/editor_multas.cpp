/*
 * Loads, checks and saves one row of Multas, and in the same way one of the DocVinc rows that
 * point to it. Mostrar fills the public values, the window and the pickers change them, and
 * Aceptar writes or deletes inside a TUnidadTrabajo that counts only once Confirmar is reached.
 * The mode steers each step: 1 appends, 2 edits, 3 deletes. A failure while loading is only
 * recorded, whereas one while accepting is shown and returns false, so the window stays open. The
 * fine editor also keeps the loaded values in foto_ and measures later changes against them.
 */
#include "app/incidents/editor_multas.h"

#include <stdexcept>

#include "app/kit/documento_lineas.h"
#include "app/kit/editor_documento.h"
#include "app/kit/nombre_documento.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace incidencias {

using calc::Entero;
using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

namespace {

// Modes 1 and 2 take the first two texts and every other value takes the third, so the index
// cannot leave the array.
const QString& ErrorAceptarMulta(int modo) {
  static const QString kErrores[] = {QStringLiteral("Error al AÑADIR registro."),
                                     QStringLiteral("Error al EDITAR registro."),
                                     QStringLiteral("Error al ELIMINAR registro.")};
  return kErrores[modo == 1 ? 0 : modo == 2 ? 1 : 2];
}

bool PreguntarEliminarMulta() {
  return common::MostrarPregunta(QStringLiteral("Eliminar Registro"),
                                 QStringLiteral("¿Desea ELIMINAR el registro actual?"), true,
                                 common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion);
}

// The kit check answers with the text of its refusal, and an empty text means the path is
// accepted. The message is shown here, so callers only have to return false.
bool RutaDocumentoValida(const QString& ruta) {
  const QString rechazo = kit::ComprobarDocumentoElegido(ruta, kAnchoRutaDocumento);
  if (rechazo.isEmpty()) return true;
  common::MostrarMensaje(QStringLiteral("Atención"), rechazo, common::TipoMensaje::Atencion);
  return false;
}

}  // namespace

// ---- Fines -----------------------------------------------------------------------

TEditorMultas::TEditorMultas(const calc::CalcContext& ctx, int modo, int vehiculo, int multa)
    : ctx_(ctx), modo_(modo), vehiculo_(vehiculo), multa_(multa) {}

void TEditorMultas::Mostrar() {
  try {
    if (modo_ == 1) {
      // An add loads nothing and leaves foto_ at its defaults, so Aceptar later sees any scanned
      // document as changed.
      titulo_ = QStringLiteral("Añadir Multa");
      return;
    }
    TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbMulta from Multas", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(multa_);
    q.Abrir();
    if (q.q().IsEmpty()) throw std::runtime_error("Fine not found");
    Datos.Fecha = calc::Fecha(q.Campo("FECHA"));
    Datos.Expediente = calc::Texto(q.Campo("EXPEDIENTE"));
    Datos.Importe = calc::Numero(q.Campo("IMPORTE"));
    Datos.Conductor = Entero(q.Campo("CONDUCTOR"));
    Datos.SConductor = calc::Texto(q.Campo("S_CONDUCTOR"));
    Datos.SNif = calc::Texto(q.Campo("S_NIF"));
    Datos.Anverso = calc::Texto(q.Campo("ANVERSO"));
    Datos.Infraccion = calc::Texto(q.Campo("INFRACCION"));
    Datos.Notas = calc::Texto(q.Campo("NOTAS"));
    // Copied only after the last field is read, so Datos and foto_ start equal and an edit cannot
    // be accepted until something differs.
    foto_ = Datos;
    titulo_ = modo_ == 2 ? QStringLiteral("Editar Multa") : QStringLiteral("Eliminar Multa");
  } catch (...) {
    common::tExcepcion::Registrar(std::current_exception(), kit::ErrorAlIntentar(modo_));
  }
}

// A code of zero or less clears the driver's code and name. An unknown code returns before the
// first assignment, so the previous driver stays whole.
void TEditorMultas::ElegirConductor(int conductor) {
  if (conductor <= 0) {
    Datos.Conductor = 0;
    Datos.SConductor.clear();
    return;
  }
  TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbConduMulta from Conductores", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(conductor);
  q.Abrir();
  if (q.q().IsEmpty()) return;
  Datos.Conductor = conductor;
  Datos.SConductor = calc::Texto(q.Campo("CONDUCTOR")).left(40);
  // The first filled field wins: with an empty NIF and a PASAPORTE of "P1", SNif becomes "P1" and
  // PER_RESIDENCIA is not read.
  for (const char* campo : {"NIF", "PASAPORTE", "PER_RESIDENCIA"}) {
    const QString valor = calc::Texto(q.Campo(campo));
    if (!valor.isEmpty()) {
      Datos.SNif = valor;
      break;
    }
  }
}

bool TEditorMultas::ElegirAnverso(const QString& ruta) {
  // The path check comes last because it can show a message; an empty path or delete mode is
  // refused silently before it.
  if (ruta.isEmpty() || modo_ == 3 || !RutaDocumentoValida(ruta)) return false;
  Datos.Anverso = ruta;
  return true;
}

// An add needs a valid date, a driver name and an expediente that is more than blanks. An edit
// needs some field to differ from foto_, so typing the old value back disables Accept again.
bool TEditorMultas::AceptarHabilitado() const {
  switch (modo_) {
    case 1: return Datos.Fecha.isValid() && !Datos.SConductor.isEmpty() && !Datos.Expediente.trimmed().isEmpty();
    case 2: return !(Datos == foto_);
    default: return true;
  }
}

// Throws on failure and leaves the reporting to Aceptar. The vehicle is read before the unit of
// work starts, so a missing one stops the save with nothing written. Its plate, make, model, type,
// company and owner are copied into the fine on edits too, which refreshes them to the vehicle's
// present data.
void TEditorMultas::Guardar() {
  TConsulta v(ctx_, TBase::Principal, {"Select * Into Memory DbVehiMulta from Matriculas", "Where Codigo = :c"});
  v.Param("c").SetAsInteger(vehiculo_);
  v.Abrir();
  if (v.q().IsEmpty()) throw std::runtime_error("Vehicle not found");
  calc::TUnidadTrabajo uow(ctx_);
  TTabla t(ctx_, TBase::Principal, "Multas");
  if (modo_ == 1) {
    t->Append();
  } else {
    // Edit works on the row Locate has found, so a fine that has gone must stop here rather than
    // let the fields land elsewhere.
    if (!t->Locate("CODIGO", multa_)) throw std::runtime_error("Fine not found");
    t->Edit();
  }
  auto texto = [&](const char* campo, const QString& valor) { kit::PonerTextoCampo(t.Campo(campo), valor); };
  t.Campo("MATRICULA").SetAsInteger(vehiculo_);
  texto("S_MATRICULA", calc::Texto(v.Campo("MATRICULA")));
  t.Campo("MARCA").SetAsInteger(Entero(v.Campo("MARCA")));
  texto("S_MARCA", calc::Texto(v.Campo("S_MARCA")));
  t.Campo("MODELO").SetAsInteger(Entero(v.Campo("MODELO")));
  texto("S_MODELO", calc::Texto(v.Campo("S_MODELO")));
  t.Campo("TIPO_VEHI").SetAsInteger(Entero(v.Campo("TIPO_VEHI")));
  texto("S_TIPOVEHI", calc::Texto(v.Campo("S_TIPOVEHI")));
  t.Campo("EMPRESA").SetAsInteger(Entero(v.Campo("EMPRESA")));
  texto("S_EMPRESA", calc::Texto(v.Campo("S_EMPRESA")));
  texto("TITULAR", calc::Texto(v.Campo("PROPIETARIO")));
  kit::PonerFechaCampo(t.Campo("FECHA"), Datos.Fecha);
  texto("EXPEDIENTE", Datos.Expediente);
  t.Campo("IMPORTE").SetAsFloat(Datos.Importe);
  t.Campo("CONDUCTOR").SetAsInteger(Datos.Conductor);
  texto("S_CONDUCTOR", Datos.SConductor);
  texto("S_NIF", Datos.SNif);
  texto("ANVERSO", Datos.Anverso);
  texto("INFRACCION", Datos.Infraccion);
  texto("NOTAS", Datos.Notas);
  t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
  t->Post();
  // Read back after Post, so that after an add Multa() gives the new row's code instead of the one
  // passed to the constructor.
  multa_ = Entero(t.Campo("CODIGO"));
  uow.Confirmar();
}

bool TEditorMultas::Aceptar() {
  if (modo_ == 3) {
    if (!PreguntarEliminarMulta()) return false;
    try {
      calc::TUnidadTrabajo uow(ctx_);
      TConsulta docs(ctx_, TBase::Principal, {"Delete from DocVinc", "Where Cod_Multa = :m"});
      docs.Param("m").SetAsInteger(multa_);
      docs.Ejecutar();
      // An exception thrown by this hook skips both the fine's delete and Confirmar, and ends in
      // the catch below.
      if (TrasBorrarDocumentos) TrasBorrarDocumentos();
      TTabla t(ctx_, TBase::Principal, "Multas");
      // A fine that is already gone is not an error; the delete is still confirmed.
      if (t->Locate("CODIGO", multa_)) t->Delete();
      uow.Confirmar();
    } catch (...) {
      common::tExcepcion::Procesar(std::current_exception(), ErrorAceptarMulta(modo_));
      return false;
    }
  } else {
    // Only a path that differs from the loaded one is checked, so a fine whose stored document has
    // since been moved can still be edited in its other fields.
    if (!Datos.Anverso.isEmpty() && Datos.Anverso != foto_.Anverso && !RutaDocumentoValida(Datos.Anverso)) {
      return false;
    }
    try {
      Guardar();
    } catch (...) {
      common::tExcepcion::Procesar(std::current_exception(), ErrorAceptarMulta(modo_));
      return false;
    }
  }
  aceptado_ = true;
  ctx_.estado->DialogoAceptado = true;
  return true;
}

// ---- Linked documents -------------------------------------------------------------

std::vector<TDocumentoVinculado> DocumentosMulta(const calc::CalcContext& ctx, int multa, const std::string& tabla) {
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory DbDocMulta from " + tabla, "Where Cod_Multa = :m", "Order By Codigo"});
  q.Param("m").SetAsInteger(multa);
  // Stays empty when the fine has no documents, which is what TEditorDocVinc::Aceptar tests after
  // a delete.
  std::vector<TDocumentoVinculado> filas;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    filas.push_back({Entero(q.Campo("CODIGO")), calc::Texto(q.Campo("DOCUMENTO"))});
  }
  return filas;
}

// One pass over the whole table instead of a query per fine. Rows 1, 2 and 3 belonging to fines 7,
// 9 and 7 give 7 the documents of rows 1 and 3, and 9 that of row 2. A fine without documents has
// no key in the map.
std::map<int, std::vector<QString>> DocumentosMultas(const calc::CalcContext& ctx, const std::string& tabla) {
  TConsulta q(
      ctx, TBase::Principal,
      {"Select Codigo, Cod_Multa, Documento Into Memory DbDocMultas from " + tabla, "Order By Codigo"});
  std::map<int, std::vector<QString>> documentos;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    documentos[Entero(q.Campo("COD_MULTA"))].push_back(calc::Texto(q.Campo("DOCUMENTO")));
  }
  return documentos;
}

TEditorDocVinc::TEditorDocVinc(const calc::CalcContext& ctx, int modo, int multa, int documento)
    : ctx_(ctx), modo_(modo), multa_(multa), documento_(documento) {}

void TEditorDocVinc::Mostrar() {
  static const QString kTitulos[] = {QStringLiteral("Añadir Documento Vinculado"),
                                     QStringLiteral("Editar Documento Vinculado"),
                                     QStringLiteral("Eliminar Documento Vinculado")};
  // Set before loading, so the window has its title even when the row cannot be read.
  titulo_ = kTitulos[modo_ == 1 ? 0 : modo_ == 2 ? 1 : 2];
  if (modo_ == 1) return;
  try {
    TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbDocVinc from DocVinc", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(documento_);
    q.Abrir();
    if (q.q().IsEmpty()) throw std::runtime_error("Linked document not found");
    Documento = calc::Texto(q.Campo("DOCUMENTO"));
  } catch (...) {
    common::tExcepcion::Registrar(std::current_exception(), kit::ErrorAlIntentar(modo_));
  }
}

// Unlike the fine's scanned document, the path is checked on every add and edit, even when
// unchanged. A delete skips that check, so a row whose file no longer exists can still be removed.
bool TEditorDocVinc::Aceptar() {
  if (modo_ == 3 && !PreguntarEliminarMulta()) return false;
  if (modo_ != 3 && !RutaDocumentoValida(Documento)) return false;
  try {
    calc::TUnidadTrabajo uow(ctx_);
    TTabla doc(ctx_, TBase::Principal, "DocVinc");
    TTabla multa(ctx_, TBase::Principal, "Multas");
    // The fine is located before either branch touches DocVinc, because both may have to update
    // its DOC_VIN.
    if (!multa->Locate("CODIGO", multa_)) throw std::runtime_error("Fine not found");
    if (modo_ == 3) {
      if (doc->Locate("CODIGO", documento_)) doc->Delete();
      // Must run after the delete, since it looks for the rows that remain. With two documents the
      // first delete finds one left and keeps the flag; the second finds none and clears it.
      if (DocumentosMulta(ctx_, multa_).empty()) {
        multa->Edit();
        multa.Campo("DOC_VIN").Clear();
        multa->Post();
      }
    } else {
      if (modo_ == 1) {
        doc->Append();
      } else {
        if (!doc->Locate("CODIGO", documento_)) throw std::runtime_error("Linked document not found");
        doc->Edit();
      }
      doc.Campo("COD_MULTA").SetAsInteger(multa_);
      kit::PonerTextoCampo(doc.Campo("DOCUMENTO"), Documento);
      doc.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
      doc->Post();
      // Linea() returns this code, which for an added document is known only after Post.
      documento_ = Entero(doc.Campo("CODIGO"));
      multa->Edit();
      multa.Campo("DOC_VIN").SetAsString("X");
      multa->Post();
    }
    uow.Confirmar();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), ErrorAceptarMulta(modo_));
    return false;
  }
  ctx_.estado->DialogoAceptado = true;
  return true;
}

}  // namespace incidencias
