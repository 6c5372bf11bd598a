/*
 * Handles what the maintenance records of vehicles and machines have in common: the header fields,
 * the workshop and the two lists of tasks. The table and field names come from the owner's
 * description, so the same queries serve both kinds. A task added or removed goes to its shared
 * table at once and is journalled in the staged-edit session, which lets Cancel undo it. The lists
 * are not cached: each question about the record's tasks reads the tables again. Derived editors
 * supply the header through Cabecera and react to a removed task through TareaQuitada.
 */
#include "app/maintenance/editor_registro_mantto.h"

#include <set>

#include "app/kit/eleccion_catalogo.h"
#include "common/mensajes.h"

namespace mantto {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

const TDuenoMantto& DuenoManttoVehiculo() {
  // Static because the editors keep a reference to it. The closing 3 and 4 are positions in the
  // staged kind and must agree with the order in which TipoEdicionMantto adds its tables.
  static const TDuenoMantto d{"MATRICULA",        "S_MATRICULA", "TareasManttoRealizadas", "OtrasTarManttoReali",
                              "IntervalosMantto", "Matricula",   "OtrasTareasMantto",      "QManttoPdte",
                              3,                  4};
  return d;
}

const TDuenoMantto& DuenoManttoEquipo() {
  // The empty second name means that a machine's task rows have no text for their owner; the code
  // that adds rows tests for it before writing that field.
  static const TDuenoMantto d{"COD_EQUIPO",     "",       "TareasMttoEquiRealizadas", "OtrasTarMttoEquiReali",
                              "IntervalosEqui", "Cod_Equi", "OtrasTareasManttoEqui",  "QMttoPdteEqui",
                              3,                4};
  return d;
}

std::optional<int> DuenoDeRegistro(const calc::CalcContext& ctx, const char* tabla, int registro, const char* campo) {
  // A table name cannot be a bound parameter, so it is joined into the text and only the code is
  // bound.
  TConsulta rec(ctx, TBase::Principal, {std::string("Select * Into Memory DbMtto from ") + tabla, "Where Codigo = :c"});
  rec.Param("c").SetAsInteger(registro);
  rec.Abrir();
  if (rec.q().IsEmpty()) return std::nullopt;
  return Entero(rec.Campo(campo));
}

// `tipo` is kept by reference and must outlive the editor, as the two static descriptions above
// do.
TEditorRegistroMantto::TEditorRegistroMantto(const calc::CalcContext& ctx, int modo, int dueno, int registro,
                                             const kit::TDeclaracionEditor& declaracion, const TDuenoMantto& tipo)
    : kit::TEditorDocumento(ctx, modo, dueno, registro, declaracion), dueno_(tipo) {}

void TEditorRegistroMantto::LeerCabecera(TConsulta& q) {
  // Cabecera is a virtual of the derived editor, so this cannot run from this class's constructor.
  TCabeceraMantto& d = Cabecera();
  d.NumPedido = calc::Texto(q.Campo("NUM_PEDIDO"));
  d.Fecha = calc::Fecha(q.Campo("FECHA"));
  d.Horas = Numero(q.Campo("HORAS"));
  d.Factura = calc::Texto(q.Campo("FACTURA"));
  d.Anverso = calc::Texto(q.Campo("ANVERSO"));
  d.Taller = Entero(q.Campo("TALLER"));
  d.STaller = calc::Texto(q.Campo("S_TALLER"));
  // The workshop's current name in the catalogue replaces the stored one, cut to 40 characters; if
  // the code is no longer found, the text stored with the record stays.
  if (const auto nombre = kit::NombrePorCodigo(ctx_, "Talleres", "TALLER", d.Taller)) d.STaller = nombre->left(40);
}

void TEditorRegistroMantto::PonerCabecera(TTabla& t, bool cortar) const {
  const TCabeceraMantto& d = Cabecera();
  auto texto = [&](const char* campo, const QString& valor, int ancho) {
    // With `cortar`, an invoice number of 18 characters is stored as its first 15. Without it the
    // text is passed on whole and `ancho` has no effect.
    kit::PonerTextoCampo(t.Campo(campo), cortar ? valor.left(ancho) : valor);
  };
  kit::PonerEleccion(t, "TALLER", "S_TALLER", d.Taller, cortar ? d.STaller.left(40) : d.STaller);
  t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
  texto("NUM_PEDIDO", d.NumPedido, 15);
  kit::PonerFechaCampo(t.Campo("FECHA"), d.Fecha);
  t.Campo("HORAS").SetAsFloat(d.Horas);
  texto("FACTURA", d.Factura, 15);
  texto("ANVERSO", d.Anverso, 250);
}

void TEditorRegistroMantto::AnadirPendientes() {
  TConsulta q(ctx_, TBase::Principal,
              {std::string("Select * Into Memory DbPdte from ") + dueno_.Pendientes,
               std::string("Where ") + dueno_.Campo + " = :d", "Order By Codigo"});
  q.Param("d").SetAsInteger(CodigoPropietario());
  q.Abrir();
  // A task pending by more than one measure is one task done.
  std::set<int> vistas;
  // Starting from the tasks the record already has keeps a pending one from being added a second
  // time.
  for (const TTareaRegistro& t : Tareas()) vistas.insert(t.Tarea);
  const bool texto = *dueno_.CampoTexto != '\0';
  TTabla tabla(ctx_, TBase::Principal, dueno_.Tareas);
  for (; !q.q().Eof(); q.q().Next()) {
    const int tarea = Entero(q.Campo("TAREA"));
    // insert reports false for a task already seen. If task 12 is pending by kilometres and also
    // by months, the row with the lower Codigo is used and the other is skipped.
    if (!vistas.insert(tarea).second) continue;
    tabla->Append();
    tabla.Campo(dueno_.Campo).SetAsInteger(CodigoPropietario());
    if (texto) tabla.Campo(dueno_.CampoTexto).Assign(q.Campo(dueno_.CampoTexto));
    tabla.Campo("TAREA").SetAsInteger(tarea);
    tabla.Campo("S_TAREA").Assign(q.Campo("S_TAREA"));
    tabla.Campo("FECHA").SetAsFloat(calc::DiaMotor(ctx_.Hoy()));
    tabla.Campo("COD_MANTTO").SetAsInteger(codigo_);
    tabla.Campo("ACCION").SetAsString("A");
    tabla.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
    tabla->Post();
    // Journalled after Post because CODIGO is not set here: it is read back from the stored row,
    // and the entry needs it to find that row again.
    Edicion().AnotarLinea(Edicion().Tipo().lineas.at(dueno_.LineaTareas), Entero(tabla.Campo("CODIGO")),
                          calc::TAccionLinea::Anadir);
  }
}

void TEditorRegistroMantto::ElegirTaller(int taller) {
  kit::ElegirDeCatalogo(ctx_, kit::kTalleres, taller, Cabecera().Taller, Cabecera().STaller);
}

void TEditorRegistroMantto::QuitarTaller() {
  // Code and text go together, since AceptarHabilitado looks at the text: a name left behind would
  // still count as a chosen workshop.
  Cabecera().Taller = 0;
  Cabecera().STaller.clear();
}

std::vector<TTareaRegistro> TEditorRegistroMantto::TareasOfrecidas() const {
  TConsulta q(ctx_, TBase::Principal,
              {std::string("Select * Into Memory DbIntervalos from ") + dueno_.Intervalos,
               std::string("Where ") + dueno_.CampoIntervalos + " = :d", "Order By S_Tarea"});
  q.Param("d").SetAsInteger(CodigoPropietario());
  std::vector<TTareaRegistro> filas;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    // Codigo is the interval's row and Tarea the task; AnadirTarea expects the second.
    filas.push_back({Entero(q.Campo("CODIGO")), Entero(q.Campo("TAREA")), calc::Texto(q.Campo("S_TAREA"))});
  }
  return filas;
}

std::vector<TTareaRegistro> TEditorRegistroMantto::OtrasTareasOfrecidas() const {
  TConsulta q(ctx_, TBase::Principal,
              {std::string("Select * Into Memory DbOtras from ") + dueno_.CatalogoOtras, "Order By Tarea"});
  std::vector<TTareaRegistro> filas;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    // In the catalogue a row is itself the task, so its CODIGO fills both fields and is the value
    // to give AnadirOtraTarea.
    filas.push_back({Entero(q.Campo("CODIGO")), Entero(q.Campo("CODIGO")), calc::Texto(q.Campo("TAREA"))});
  }
  return filas;
}

std::vector<TTareaRegistro> TEditorRegistroMantto::FilasTarea(const std::string& tabla) const {
  // Rows must match both the record and its owner. EliminarFilaTarea makes the same two checks
  // before it deletes.
  TConsulta q(ctx_, TBase::Principal,
              {"Select * Into Memory DbTabla from " + tabla,
               std::string("Where Cod_Mantto = :m and ") + dueno_.Campo + " = :d", "Order By Codigo"});
  q.Param("m").SetAsInteger(codigo_);
  q.Param("d").SetAsInteger(CodigoPropietario());
  std::vector<TTareaRegistro> filas;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    filas.push_back({Entero(q.Campo("CODIGO")), Entero(q.Campo("TAREA")), calc::Texto(q.Campo("S_TAREA"))});
  }
  return filas;
}

std::vector<TTareaRegistro> TEditorRegistroMantto::Tareas() const { return FilasTarea(dueno_.Tareas); }
std::vector<TTareaRegistro> TEditorRegistroMantto::OtrasTareas() const { return FilasTarea(dueno_.OtrasTareas); }

void TEditorRegistroMantto::FotoTareas() {
  // Only the sizes are kept; TareasCambiadas compares them with a new count.
  tareas_foto_ = Tareas().size();
  otras_foto_ = OtrasTareas().size();
}

bool TEditorRegistroMantto::TareasCambiadas() const {
  return Tareas().size() != tareas_foto_ || OtrasTareas().size() != otras_foto_;
}

bool TEditorRegistroMantto::AnadirFilaTarea(std::size_t linea, int tarea, const QString& s_tarea,
                                            const QString& repetida) {
  // Without an open session there is no journal to note the row in, and a record being deleted
  // takes no new tasks.
  if (!HayEdicion() || modo_ == 3) return false;
  const calc::TTablaLineas& lineas = Edicion().Tipo().lineas.at(linea);
  // The duplicate check covers only the list being added to, so it is made against the table that
  // `linea` selects.
  for (const TTareaRegistro& t : FilasTarea(lineas.detalle)) {
    if (t.Tarea == tarea) {
      common::MostrarMensaje(QStringLiteral("Atención"), repetida, common::TipoMensaje::Atencion);
      return false;
    }
  }
  TTabla t(ctx_, TBase::Principal, lineas.detalle);
  t->Append();
  t.Campo(dueno_.Campo).SetAsInteger(CodigoPropietario());
  if (*dueno_.CampoTexto != '\0') kit::PonerTextoCampo(t.Campo(dueno_.CampoTexto), TextoPropietario());
  t.Campo("TAREA").SetAsInteger(tarea);
  kit::PonerTextoCampo(t.Campo("S_TAREA"), s_tarea.left(40));
  // Without a valid header date the row is stored with FECHA unset; the task itself is still
  // added.
  if (Cabecera().Fecha.isValid()) t.Campo("FECHA").SetAsFloat(calc::DiaMotor(Cabecera().Fecha));
  t.Campo("COD_MANTTO").SetAsInteger(codigo_);
  // The mark follows the editor's mode, "A" for a new record and "M" for an edited one, while the
  // journal entry below is an addition in both.
  t.Campo("ACCION").SetAsString(modo_ == 1 ? "A" : "M");
  t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
  t->Post();
  // Added while the editor is open, in either mode: Cancel deletes it.
  Edicion().AnotarLinea(lineas, Entero(t.Campo("CODIGO")), calc::TAccionLinea::Anadir);
  return true;
}

bool TEditorRegistroMantto::AnadirTarea(int tarea) {
  TConsulta q(ctx_, TBase::Principal,
              {std::string("Select * Into Memory DbIntervalo from ") + dueno_.Intervalos,
               std::string("Where ") + dueno_.CampoIntervalos + " = :d and Tarea = :t"});
  q.Param("d").SetAsInteger(CodigoPropietario());
  q.Param("t").SetAsInteger(tarea);
  q.Abrir();
  // A task outside the owner's intervals is refused without a message; the message is kept for a
  // repeated one.
  if (q.q().IsEmpty()) return false;
  return AnadirFilaTarea(dueno_.LineaTareas, tarea, calc::Texto(q.Campo("S_TAREA")),
                         QStringLiteral("El Intervalo de Mantenimiento ya existe"));
}

bool TEditorRegistroMantto::AnadirOtraTarea(int tarea) {
  const auto nombre = kit::NombrePorCodigo(ctx_, dueno_.CatalogoOtras, "TAREA", tarea);
  if (!nombre) return false;
  return AnadirFilaTarea(dueno_.LineaOtras, tarea, *nombre, QStringLiteral("La Tarea de Mantenimiento ya existe"));
}

bool TEditorRegistroMantto::EliminarFilaTarea(std::size_t linea, int fila) {
  if (!HayEdicion() || modo_ == 3) return false;
  if (!common::MostrarPregunta(QStringLiteral("Atención"), QStringLiteral("¿Desea borrar la tarea seleccionada?"),
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  const calc::TTablaLineas& lineas = Edicion().Tipo().lineas.at(linea);
  TTabla t(ctx_, TBase::Principal, lineas.detalle);
  // The row is looked up again after the question and must belong to this record and this owner. A
  // code that is gone or belongs to another record deletes nothing.
  if (!t->Locate("CODIGO", fila) || Entero(t.Campo("COD_MANTTO")) != codigo_ ||
      Entero(t.Campo(dueno_.Campo)) != CodigoPropietario()) {
    return false;
  }
  // Read now because the row is gone by the time TareaQuitada needs the task.
  const int tarea = Entero(t.Campo("TAREA"));
  // Noted before the delete, while the row can still be found by its code.
  Edicion().AnotarLinea(lineas, fila, calc::TAccionLinea::Eliminar);
  t->Delete();
  // Other tasks skip this step: the hook is meant for tasks done, whose averages row the vehicle's
  // editor then removes.
  if (linea == dueno_.LineaTareas) TareaQuitada(tarea);
  return true;
}

bool TEditorRegistroMantto::EliminarTarea(int fila) { return EliminarFilaTarea(dueno_.LineaTareas, fila); }
bool TEditorRegistroMantto::EliminarOtraTarea(int fila) { return EliminarFilaTarea(dueno_.LineaOtras, fila); }

bool TEditorRegistroMantto::AceptarHabilitado() const {
  // With no session open the answer is false before the header or the changes are looked at, which
  // also avoids the queries behind HayCambios.
  return HayEdicion() &&
         HabilitadoPorModo(Cabecera().Fecha.isValid() && !Cabecera().STaller.isEmpty(), HayCambios());
}

}  // namespace mantto
