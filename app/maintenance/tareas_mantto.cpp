/*
 * Adds, renames and deletes the entries of a catalogue of task names, with the database work
 * behind each action. One set of list methods serves both catalogues, because the table, message
 * texts, rename kind and delete functions come from a TCatalogoTareas record. A delete checks the
 * user's right, then that the table has rows, then asks, and only then calls the catalogue's
 * delete function. Exceptions from the database work end in tExcepcion::Procesar and a false or
 * zero result. A successful action leaves the tables it wrote in escritas_, which Escritas hands
 * to the caller.
 */
#include "app/maintenance/tareas_mantto.h"

#include "app/calc/renombrar.h"
#include "app/maintenance/comun_mantto.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"

namespace mantto {

using calc::TBase;
using calc::TConsulta;

namespace {


bool Preguntar(const QString& titulo, const QString& pregunta) {
  return common::MostrarPregunta(titulo, pregunta, true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

// Table and column names are joined into the SQL text because a parameter can only stand for a
// value; the task code does go in as a parameter. ProxMantto calls its column Cod_Tarea, so the
// column is paired with each table. This opens no unit of work, so the caller must already hold
// one.
void BorrarDependientes(const calc::CalcContext& ctx, int tarea) {
  const std::pair<const char*, const char*> tablas[] = {{"IntervalosMantto", "Tarea"},
                                                        {"TareasManttoRealizadas", "Tarea"},
                                                        {"QManttoPdte", "Tarea"},
                                                        {"ProxMantto", "Cod_Tarea"}};
  for (const auto& [tabla, campo] : tablas) {
    TConsulta q(ctx, TBase::Principal,
                {std::string("Delete from ") + tabla, std::string("Where ") + campo + " = :CodTarea"});
    q.Param("CodTarea").SetAsInteger(tarea);
    q.Ejecutar();
  }
}

// Both task deletes return this one set whatever rows matched, so a listed table may have had
// nothing to delete.
const calc::TTablasEscritas kEscritas = {"TareasMantto", "IntervalosMantto", "TareasManttoRealizadas", "QManttoPdte",
                                         "ProxMantto", "QMantto"};

}  // namespace

// Trimming comes before the cut, so leading blanks don't use up the 40 characters: "  cambio de
// aceite " becomes "CAMBIO DE ACEITE". Comparisons between typed names go through here too, so
// case and outer blanks don't count as a difference.
QString NombreTarea(const QString& texto) { return common::MayusculasAcentos(texto.trimmed()).left(40); }

calc::TTablasEscritas BorrarTareaMantto(const calc::CalcContext& ctx, int tarea) {
  calc::TUnidadTrabajo uow(ctx);
  BorrarDependientes(ctx, tarea);
  TConsulta q(ctx, TBase::Principal, {"Delete from TareasMantto", "Where Codigo = :CodTarea"});
  q.Param("CodTarea").SetAsInteger(tarea);
  q.Ejecutar();
  // Reached only if every delete above succeeded; an exception leaves the function before the unit
  // is confirmed.
  uow.Confirmar();
  return kEscritas;
}

calc::TTablasEscritas BorrarTodasTareasMantto(const calc::CalcContext& ctx) {
  calc::TUnidadTrabajo uow(ctx);
  for (const char* tabla : {"TareasMantto", "QMantto", "IntervalosMantto", "TareasManttoRealizadas", "QManttoPdte",
                            "ProxMantto"}) {
    TConsulta q(ctx, TBase::Principal, {std::string("Delete from ") + tabla});
    q.Ejecutar();
  }
  uow.Confirmar();
  return kEscritas;
}

calc::TTablasEscritas BorrarOtraTareaMantto(const calc::CalcContext& ctx, int tarea) {
  calc::TUnidadTrabajo uow(ctx);
  // The done rows go before the task they refer to, and both statements take the same parameter
  // name so one loop can run them.
  for (const char* sql : {"Delete from OtrasTarManttoReali Where Tarea = :CodTarea",
                          "Delete from OtrasTareasMantto Where Codigo = :CodTarea"}) {
    TConsulta q(ctx, TBase::Principal, {sql});
    q.Param("CodTarea").SetAsInteger(tarea);
    q.Ejecutar();
  }
  uow.Confirmar();
  return {"OtrasTareasMantto", "OtrasTarManttoReali"};
}

const TCatalogoTareas& CatalogoTareasMantto() {
  // Built on the first call and kept until the program ends, which matters because
  // TListaTareasMantto stores a reference to it and not a copy.
  static const TCatalogoTareas catalogo{"TareasMantto",
                                        "TareaVehi",
                                        "Error al editar Tarea de Mantenimiento.",
                                        "La base de datos de Tareas de Mantenimiento está vacía.",
                                        "Error al eliminar Tarea de Mantenimiento.",
                                        "La base de datos de Tarea de Mantenimiento está vacía.",
                                        &BorrarTareaMantto,
                                        &BorrarTodasTareasMantto};
  return catalogo;
}

const TCatalogoTareas& CatalogoOtrasTareasMantto() {
  // The closing null means this catalogue has no delete-all; EliminarTodos tests for it before
  // doing anything else.
  static const TCatalogoTareas catalogo{"OtrasTareasMantto",
                                        "OtraTareaVehi",
                                        "Error al editar Otras Tareas de Mantenimiento.",
                                        "La base de datos de Otras Tareas de Mantenimiento está vacía.",
                                        "Error al eliminar Otras Tareas de Mantenimiento.",
                                        "La base de datos de Otras Tareas de Mantenimiento está vacía.",
                                        &BorrarOtraTareaMantto,
                                        nullptr};
  return catalogo;
}

int TListaTareasMantto::NumRegistros() const { return ContarFilas(ctx_, catalogo_.tabla); }

// The mantto:: prefix is needed: without it the name would resolve to this member, which takes one
// argument and hides the free function.
bool TListaTareasMantto::ConDerecho(bool derecho) const { return mantto::ConDerecho(ctx_, derecho); }

// True means empty and the user already told, so callers just stop. Placed last in their ||
// chains, it shows its message only to a user who has the right.
bool TListaTareasMantto::Vacia(const QString& titulo, const QString& texto) const {
  if (NumRegistros() > 0) return false;
  common::MostrarMensaje(titulo, texto, common::TipoMensaje::Error);
  return true;
}

bool TListaTareasMantto::AceptarNombreHabilitado(int modo, const QString& nombre, const QString& anterior) {
  // Outside mode 1 the normalised names are compared: "aceite" against "ACEITE" leaves the button
  // disabled. An emptied name differs from the old one and passes here, but Renombrar turns it
  // down.
  return modo == 1 ? !nombre.trimmed().isEmpty() : NombreTarea(nombre) != NombreTarea(anterior);
}

bool TListaTareasMantto::NombreCambiado(int modo, const QString& nombre, const QString& anterior) {
  // When adding there is no earlier name, so typing only blanks doesn't count as a change.
  return NombreTarea(nombre) != (modo == 1 ? QString() : NombreTarea(anterior));
}

int TListaTareasMantto::Anadir(const QString& nombre) {
  if (!ConDerecho(ctx_.estado->fCrear()) || NombreTarea(nombre).isEmpty()) return 0;
  try {
    calc::TTabla t(ctx_, TBase::Principal, catalogo_.tabla);
    t->Append();
    t.Campo("TAREA").SetAsString(calc::Ansi(NombreTarea(nombre)));
    // The field is optional: FindField gives null for a table without it, and the mark is then
    // skipped.
    if (engine::TField* prueba = t->FindField("fPrueba")) prueba->SetAsBoolean(calc::ValorDatosPrueba());
    t->Post();
    escritas_ = {catalogo_.tabla};
    // CODIGO isn't set by this method, so it is read back from the row once it has been posted.
    return calc::Entero(t.Campo("CODIGO"));
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al AÑADIR registro."));
    return 0;
  }
}

bool TListaTareasMantto::Renombrar(int tarea, const QString& nombre) {
  if (solo_anadir_ || !ConDerecho(ctx_.estado->fModificar())) return false;
  if (Vacia(catalogo_.errorEditar, catalogo_.vaciaEditar)) {
    return false;
  }
  try {
    calc::TTabla t(ctx_, TBase::Principal, catalogo_.tabla);
    if (!t->Locate("CODIGO", tarea)) return false;
    // Must be read before Edit overwrites the field, since the copies in other tables are looked
    // up by the old text. It is taken as stored, not normalised, so a stored "Aceite" renamed to
    // "aceite" still counts as a change and becomes "ACEITE".
    const QString anterior = calc::Texto(t.Campo("TAREA"));
    const QString nuevo = NombreTarea(nombre);
    if (nuevo.isEmpty() || nuevo == anterior) return false;
    t->Edit();
    t.Campo("TAREA").SetAsString(calc::Ansi(nuevo));
    t->Post();
    // The new name goes first and the old one second. The catalogue's own table was written
    // directly above, so it is added to the returned set afterwards.
    escritas_ = calc::RenombrarValorEnTablas(ctx_, nuevo, anterior, catalogo_.renombrar);
    escritas_.insert(catalogo_.tabla);
    return true;
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al EDITAR registro."));
    return false;
  }
}

bool TListaTareasMantto::EliminarUno(int tarea) {
  if (solo_anadir_ || !ConDerecho(ctx_.estado->fEliminar()) || Vacia(catalogo_.errorEliminar, catalogo_.vaciaEliminar)) return false;
  if (!Preguntar(QStringLiteral("Eliminar Registro"), QStringLiteral("¿Desea ELIMINAR el registro actual?"))) {
    return false;
  }
  try {
    escritas_ = catalogo_.borrar(ctx_, tarea);
    return true;
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al ELIMINAR registro."));
    return false;
  }
}

bool TListaTareasMantto::EliminarMarcados(const std::vector<int>& tareas) {
  if (solo_anadir_ || !ConDerecho(ctx_.estado->fEliminar()) || Vacia(catalogo_.errorEliminar, catalogo_.vaciaEliminar)) return false;
  // Checked before the question, so the user is never asked to confirm deleting nothing.
  if (tareas.empty()) {
    common::MostrarMensaje(QStringLiteral("Eliminar Registros"), QStringLiteral("NO existen registros marcados"),
                           common::TipoMensaje::Atencion);
    return false;
  }
  if (!Preguntar(QStringLiteral("Eliminar Registros"), QStringLiteral("¿Desea ELIMINAR los registros marcados?"))) {
    return false;
  }
  try {
    // This outer unit spans the whole batch, while each borrar call opens and confirms its own
    // inside it.
    calc::TUnidadTrabajo uow(ctx_);
    // Overwriting the set on each pass loses nothing, because a catalogue's borrar returns the
    // same tables for every code.
    for (int tarea : tareas) escritas_ = catalogo_.borrar(ctx_, tarea);
    uow.Confirmar();
    return true;
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al ELIMINAR registro."));
    return false;
  }
}

bool TListaTareasMantto::EliminarTodos() {
  // Without this test, a catalogue that has no delete-all would reach the call below through a
  // null pointer. It refuses without a message.
  if (catalogo_.borrarTodas == nullptr) return false;
  if (solo_anadir_ || !ConDerecho(ctx_.estado->fEliminar()) || Vacia(catalogo_.errorEliminar, catalogo_.vaciaEliminar)) return false;
  if (!Preguntar(QStringLiteral("Eliminar Registro"), QStringLiteral("¿Desea ELIMINAR TODOS los registros?"))) {
    return false;
  }
  try {
    // Lives only inside the try block, so it is already destroyed when the handler reports an
    // error.
    const TFaseProgreso fase(Progreso, TTituloProgreso::Actualizando);
    escritas_ = catalogo_.borrarTodas(ctx_);
    return true;
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al ELIMINAR registro."));
    return false;
  }
}

}  // namespace mantto
