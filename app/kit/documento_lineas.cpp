/*
 * Carries out the steps that line dialogs and document editors share: asking, writing, journalling
 * and reporting failures. AceptarLinea writes one line row and records it in the document's edit
 * session, so that Cancelar can later undo it or Aceptar commit it. The functions that end an edit
 * return whether the dialog may go on, and pass the tables written out through `escritas`.
 */
#include "app/kit/documento_lineas.h"
#include "app/kit/textos_modo.h"

#include <algorithm>
#include <stdexcept>

#include "common/excepciones.h"
#include "common/mensajes.h"

namespace kit {

calc::TClavesLinea ClavesPadre(const IDocumentoLineas& documento) {
  const TPropietario p = documento.Propietario();
  return calc::ClavesLinea(documento.Edicion().Tipo(), p.campo, p.codigo, documento.Documento());
}

QDate FechaLineaNueva(const calc::CalcContext& ctx, const IDocumentoLineas& documento) {
  const QDate fecha = documento.FechaDocumento();
  return fecha.isValid() ? fecha : ctx.Hoy();
}

const calc::TTablaLineas& TablaLineas(const calc::TTipoDocumento& tipo, std::string_view tabla) {
  // The reference returned points into `tipo.lineas`, so it must not outlive that list.
  for (const calc::TTablaLineas& t : tipo.lineas) {
    if (t.detalle == tabla) return t;
  }
  throw std::out_of_range("The document kind " + tipo.nombre + " has no line table " + std::string(tabla));
}

bool AceptarLinea(const calc::CalcContext& ctx, IDocumentoLineas& documento, std::string_view tabla, int modo,
                  int& linea, const std::function<void(calc::TTabla&)>& rellenar, bool marca_modificado) {
  // The question comes before any table is opened, so answering No leaves both the row and the
  // journal untouched.
  if (modo == 3 &&
      !common::MostrarPregunta(QStringLiteral("Eliminar Registro"), QStringLiteral("¿Desea ELIMINAR el registro actual?"),
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  try {
    const calc::TTablaLineas& lineas = TablaLineas(documento.Edicion().Tipo(), tabla);
    calc::TTabla t(ctx, calc::TBase::Principal, lineas.detalle);
    if (modo == 3) {
      // A deletion is journalled while the row still exists; an added line is journalled after
      // Post, when its code is known.
      documento.Edicion().AnotarLinea(lineas, linea, calc::TAccionLinea::Eliminar);
      if (t->Locate("CODIGO", linea)) t->Delete();
    } else {
      if (modo == 1) {
        t->Append();
      } else {
        if (!t->Locate("CODIGO", linea)) throw std::runtime_error("Line not found");
        t->Edit();
      }
      // The flags and parent keys are set before `rellenar` runs, so a dialog's callback can still
      // override them.
      t.Campo("ACCION").SetAsString(modo == 1 ? "A" : "M");
      if (lineas.modificado) t.Campo("MODIFICADO").SetAsBoolean(modo != 1 && marca_modificado);
      for (const auto& [campo, valor] : ClavesPadre(documento)) t.Campo(campo).SetValue(valor);
      const TPropietario p = documento.Propietario();
      // The owner's text only where the line table keeps it.
      if (engine::TField* texto = p.campo_texto.empty() ? nullptr : t->FindField(p.campo_texto)) {
        // A size of 0 counts as no limit. With a field of 20, a text of 25 characters is cut to
        // its first 20 before it is converted.
        texto->SetAsString(calc::Ansi(texto->Size() > 0 ? p.texto.left(texto->Size()) : p.texto));
      }
      t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
      rellenar(t);
      t->Post();
      // The code is read back from the posted row, and the caller's `linea` takes it.
      linea = calc::Entero(t.Campo("CODIGO"));
      if (modo == 1) documento.Edicion().AnotarLinea(lineas, linea, calc::TAccionLinea::Anadir);
    }
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QString::fromUtf8(ErrorAlAceptar(modo)));
    return false;
  }
  // Reached only once the row is stored, and outside the try: an exception from the editor here
  // goes on to the caller.
  documento.LineaCambiada();
  return true;
}

int ImpuestoPorDefecto(const calc::CalcContext& ctx) {
  const app::shell::TConfig& config = ctx.Config();
  // Asking for CODIGO rather than the rate makes this an existence test: row 3 answers 3, so a tax
  // of 0 percent still counts.
  return config.F_Impuestos && TasaCatalogo(ctx, "Impuestos", "CODIGO", config.Impuestos) > 0 ? config.Impuestos : 0;
}

bool ConDerecho(const calc::CalcContext& ctx, bool derecho, common::TipoMensaje tipo) {
  if (!derecho) common::MostrarMensaje(QStringLiteral("Atención"), common::MensajeSinDerechos(ctx.estado->sUsuario), tipo);
  return derecho;
}

bool ComprobarFechaSalida(const QDate& entrada, const QDate& salida) {
  // Equal dates pass, so a line may enter and leave on the same day.
  if (!entrada.isValid() || !salida.isValid() || salida >= entrada) return true;
  common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("Fecha de Salida menor que Fecha de Entrada"),
                         common::TipoMensaje::Atencion);
  return false;
}

namespace {

// A failed undo is shown but not passed on: `escritas` keeps its earlier value and the callers
// still return true, so the dialog closes.
void DeshacerEdicion(calc::TEdicionDocumento& edicion, calc::TTablasEscritas& escritas) {
  try {
    escritas = edicion.Cancelar();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QString());
  }
}

}  // namespace

bool CancelarEdicion(calc::TEdicionDocumento* edicion, bool cambios, calc::TTablasEscritas& escritas) {
  // With no session or no change there is nothing to undo, and the editor closes without a
  // question.
  if (edicion == nullptr || !(cambios || edicion->HayCambios())) return true;
  if (!common::MostrarPregunta(QStringLiteral("Atención"), QStringLiteral("¿Desea cancelar las modificaciones realizadas?"),
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  DeshacerEdicion(*edicion, escritas);
  return true;
}

bool EscaparEdicion(calc::TEdicionDocumento* edicion, calc::TTablasEscritas& escritas) {
  // Unlike Cancel, this asks even when nothing changed or no session is open.
  if (!common::MostrarPregunta(QStringLiteral("Cerrar diálogo"),
                               QStringLiteral("¿Desea cerrar el diálogo sin guardar los cambios?"), true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  if (edicion != nullptr) DeshacerEdicion(*edicion, escritas);
  return true;
}

bool AceptarEliminacion(const QString& pregunta, const std::function<calc::TTablasEscritas()>& borrar,
                        calc::TTablasEscritas& escritas) {
  if (!common::MostrarPregunta(QStringLiteral("Eliminar Registro"), pregunta, true, common::BotonesPregunta::SiNo,
                               common::TipoMensaje::Confirmacion)) {
    return false;
  }
  try {
    // `escritas` is assigned only if `borrar` returns; when it throws, the caller's tables stay as
    // they were.
    escritas = borrar();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al ELIMINAR registro."));
    return false;
  }
  return true;
}

bool AceptarDocumento(calc::TEdicionDocumento& edicion, int& codigo, calc::TTablasEscritas& escritas) {
  // The copy is taken first because the editor's hooks can change `codigo` while Aceptar runs, as
  // GuardarRegistro does when the record gets another code.
  const int reservado = codigo;
  try {
    escritas = edicion.Aceptar();
  } catch (const calc::EErrorAceptar& e) {
    codigo = reservado;
    edicion.FijarDocumento(reservado);
    // The cause is wrapped as an exception of its own so that it shows as the detail, under the
    // text of what(). Other exception types are not caught here.
    common::tExcepcion::Procesar(std::make_exception_ptr(std::runtime_error(e.Causa())), QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

QString ErrorAlIntentar(int modo) {
  // Modes outside the range take the nearest text: 0 reads as 1 and 7 as 3.
  switch (std::clamp(modo, 1, 3)) {
    case 1: return QStringLiteral("Error al intentar AÑADIR registro.");
    case 2: return QStringLiteral("Error al intentar EDITAR registro.");
    default: return QStringLiteral("Error al intentar ELIMINAR registro.");
  }
}

}  // namespace kit
