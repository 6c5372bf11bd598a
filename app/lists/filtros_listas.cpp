/*
 * Builds the filter texts of the vehicle, equipment and personnel lists, plus two Where clauses
 * for statements. Most functions chain their criteria through a TTextoFiltro, which leaves out
 * unset ones and joins the others with "and". What varies is the meaning of key 0: by default it
 * sets no condition, with kCeroVale it is compared like any other value, and the master-detail
 * filters write it directly. One function also queries the database, to fetch the fault codes that
 * a group condition is made from.
 */
#include "app/lists/filtros_listas.h"

#include "app/calc/filtros_calc.h"
#include "app/lists/texto_filtro.h"
#include "app/lists/texto_q.h"
#include "app/shell/estado_programa.h"

namespace app::lists {

namespace {

using F = TTextoFiltro;
// Names the third argument of Clave: key 0 is then written as a condition. Taking it away from a
// call makes that list show the rows of every key when none is chosen.
const bool kCeroVale = true;

}  // namespace

QString CondicionEstadoVehi(int estado) {
  // The state is compared as quoted text, so 3 gives "Estado_Vehi = '3'".
  if (estado >= 0 && estado <= 4) return QStringLiteral("Estado_Vehi = '%1'").arg(estado);
  if (estado == 5) {
    // Choice 5 joins states 0 to 3 and leaves out 4. The parentheses let callers add further "and"
    // conditions without splitting the alternatives.
    return QStringLiteral(
        "(Estado_Vehi = '0' or Estado_Vehi = '1' or Estado_Vehi = '2' or Estado_Vehi = '3')");
  }
  // Any other choice, -1 included, yields an empty text; callers test for it before adding the
  // condition.
  return {};
}

QString FiltroMatriculas(const shell::TFiltroVehiculos& f) {
  F t;
  t.Clave(Q("Empresa = "), f.Empresa);
  const QString estado = CondicionEstadoVehi(f.Estado);
  if (!estado.isEmpty()) t.Condicion(estado);
  t.Clave(Q("Tipo_Vehi = "), f.Tipo)
      .Clave(Q("Marca = "), f.Marca)
      .Clave(Q("Modelo = "), f.Modelo)
      .Clave(Q("Localizacion = "), f.Localizacion)
      .Desde(Q("Fecha_Matricula"), f.FechaMatriculaDesde)
      .Desde(Q("Fecha_Alta"), f.FechaAltaDesde);
  return t.Resultado();
}

QString FiltroEstadoVehi(const QString& prefijo, int clave, int estado) {
  F t;
  t.Clave(prefijo, clave);
  const QString condicion = CondicionEstadoVehi(estado);
  if (!condicion.isEmpty()) t.Condicion(condicion);
  return t.Resultado();
}

QString FiltroMatricula(int vehiculo) { return F().Clave(Q("Matricula = "), vehiculo).Resultado(); }

QString CondicionGrupoAverias(const QList<int>& averias) {
  // An empty group must still give a condition, because FiltroAveriasVehi reads an empty text as
  // "no group filter" and would list the faults of every group.
  if (averias.isEmpty()) return QStringLiteral("Codigo = 0");
  QString texto = QStringLiteral("(");
  // Codes 3 and 7 give "(Codigo = 3 or Codigo = 7)"; a single code keeps its parentheses, which do
  // no harm. Repeated codes are simply repeated.
  for (qsizetype i = 0; i < averias.size(); ++i) {
    if (i > 0) texto += QStringLiteral(" or ");
    texto += QStringLiteral("Codigo = ") + QString::number(averias[i]);
  }
  return texto + QLatin1Char(')');
}

QList<int> AveriasDelGrupo(const TConexion& principal, int vehiculo, int grupo) {
  // Gets the fault codes recorded for one vehicle and group. The statement names a fixed memory
  // table, DbGrupoAverReali, as its target, so every call uses that same name. Both parameters
  // have to be set before Open.
  auto q = NuevaConsulta(principal, {Q("Select * Into Memory DbGrupoAverReali from GrupoAveriaRealizada"),
                                     Q("Where Matricula = :CodMat"), Q("and Grupo_Averia = :CodGrupAver")});
  q->ParamByName("CodMat").SetAsInteger(vehiculo);
  q->ParamByName("CodGrupAver").SetAsInteger(grupo);
  q->Open();
  QList<int> averias;
  // Codes are taken in the order the query returns them, duplicates included. With no rows the
  // list stays empty, which CondicionGrupoAverias turns into "Codigo = 0".
  for (q->First(); !q->Eof(); q->Next()) averias << static_cast<int>(q->FieldByName("Cod_Averia").AsInteger());
  return averias;
}

QString FiltroAveriasVehi(int vehiculo, int estado, const QDate& desde, const QDate& hasta, int taller,
                          const QString& condicionGrupo) {
  // A negative vehicle drops all the other criteria too and returns an empty text, while vehicle 0
  // goes on and is filtered as a key.
  if (vehiculo < 0) return {};
  F t;
  t.Clave(Q("Matricula = "), vehiculo, kCeroVale);
  if (estado == 0 || estado == 1) t.Condicion(QStringLiteral("Estado_Aver = %1").arg(estado));
  // Choice 2 asks for both states and so differs from no condition: a fault with any other state
  // value stays out.
  if (estado == 2) t.Condicion(Q("(Estado_Aver = 0 or Estado_Aver = 1)"));
  t.Entre(Q("FechaInicio"), desde, hasta).Clave(Q("Taller = "), taller);
  // The group condition arrives ready made, in the form CondicionGrupoAverias gives, with its own
  // parentheses around the alternatives.
  if (!condicionGrupo.isEmpty()) t.Condicion(condicionGrupo);
  return t.Resultado();
}

QString FiltroHistoAverias(int vehiculo, int taller, int grupo, const QDate& desde, const QDate& hasta) {
  F t;
  t.Clave(Q("Matricula = "), vehiculo)
      .Clave(Q("Taller = "), taller)
      .Clave(Q("Grupo_Averias = "), grupo)
      .Entre(Q("FechaInicio"), desde, hasta);
  // With no criteria at all the filter becomes "Matricula = 0" instead of an empty text, so the
  // whole history is not listed by default. One criterion, a date for instance, is enough to avoid
  // this.
  return t.Vacio() ? Q("Matricula = 0") : t.Resultado();
}

QString FiltroAccidentes(int vehiculo, int conductor, int taller, const QDate& desde, const QDate& hasta) {
  return F()
      .Clave(Q("Matricula = "), vehiculo, kCeroVale)
      .Clave(Q("Conductor = "), conductor)
      .Clave(Q("Taller = "), taller)
      .Entre(Q("Fecha"), desde, hasta)
      .Resultado();
}

QString FiltroMantenimientos(int vehiculo, int taller, const QDate& desde, const QDate& hasta) {
  return F()
      .Clave(Q("Matricula = "), vehiculo, kCeroVale)
      .Clave(Q("Taller = "), taller)
      .Entre(Q("Fecha"), desde, hasta)
      .Resultado();
}

QString FiltroHistoRuedas(int vehiculo, int taller, const QDate& desde, const QDate& hasta) {
  // Without kCeroVale, unlike FiltroMantenimientos, so vehicle 0 lists the wheel history of all
  // vehicles.
  return F()
      .Clave(Q("Matricula = "), vehiculo)
      .Clave(Q("Taller = "), taller)
      .Entre(Q("Fecha"), desde, hasta)
      .Resultado();
}

QString FiltroRuedas(int vehiculo, int taller, const QDate& desde, const QDate& hasta) {
  // The current wheels use the same fields as their history; a change in FiltroHistoRuedas reaches
  // this list too.
  return FiltroHistoRuedas(vehiculo, taller, desde, hasta);
}

QString FiltroHojasRuta(int vehiculo, int conductor, int servicio, const QDate& desde, const QDate& hasta) {
  return F()
      .Clave(Q("Matricula = "), vehiculo, kCeroVale)
      .Clave(Q("Conductor = "), conductor)
      .Clave(Q("Servicio = "), servicio)
      .Entre(Q("Fecha_Sale"), desde, hasta)
      .Resultado();
}

QString FiltroHistoDotacion(int vehiculo, int herramienta, const QDate& desde, const QDate& hasta) {
  return F()
      .Clave(Q("Matricula = "), vehiculo)
      .Clave(Q("Herramienta = "), herramienta)
      .Entre(Q("Fecha_Alta"), desde, hasta)
      .Resultado();
}

QString FiltroKilometros(int codKm, const QDate& desde, const QDate& hasta) {
  return F().Clave(Q("Cod_Km = "), codKm, kCeroVale).Entre(Q("Fecha"), desde, hasta).Resultado();
}

QString FiltroLecturasKm(int vehiculo, const QDate& desde, const QDate& hasta) {
  return F()
      .Clave(Q("Matricula = "), vehiculo, kCeroVale)
      .Entre(Q("Fecha"), desde, hasta)
      .Resultado();
}

QString FiltroHorasTrabVehi(int vehiculo, const QDate& desde, const QDate& hasta) {
  // Stops a negative vehicle before FiltroLecturasKm, which has no such test; the dates are
  // dropped with it.
  if (vehiculo < 0) return {};
  return FiltroLecturasKm(vehiculo, desde, hasta);
}

// Added as a finished condition, not as a key, so revision 0 gives "Cod_Rev = 0" and the text is
// never empty.
QString FiltroRevision(int revision) { return F().Condicion(QStringLiteral("Cod_Rev = %1").arg(revision)).Resultado(); }

QString FiltroMultas(int vehiculo, int conductor, const QDate& desde, const QDate& hasta) {
  return F()
      .Clave(Q("Matricula = "), vehiculo)
      .Clave(Q("Conductor = "), conductor)
      .Entre(Q("Fecha"), desde, hasta)
      .Resultado();
}

QString FiltroDatosControles(int vehiculo, int tipoControl, const QDate& desde, const QDate& hasta) {
  return F()
      .Clave(Q("Matricula = "), vehiculo, kCeroVale)
      .Clave(Q("Tipo_Control = "), tipoControl)
      .Entre(Q("Renovacion"), desde, hasta)
      .Resultado();
}

QString FiltroDatosControlesEqui(int equipo, int control, const QDate& desde, const QDate& hasta) {
  return F()
      .Clave(Q("Cod_Equipo = "), equipo, kCeroVale)
      .Clave(Q("Cod_Control = "), control)
      .Entre(Q("Renovacion"), desde, hasta)
      .Resultado();
}

QString FiltroEquipos(int empresa, int estado, int tipo, int marca, int modelo, int localizacion,
                      const QDate& desde, const QDate& hasta) {
  F t;
  t.Clave(Q("Empresa = "), empresa);
  // The equipment state condition is shared with the calculations, which work with std::string,
  // hence the conversion. An empty result means the chosen state sets no condition.
  if (const std::string e = calc::CondicionEstadoEquipo(estado); !e.empty()) t.Condicion(QString::fromStdString(e));
  t.Clave(Q("Tipo_Equi = "), tipo)
      .Clave(Q("Marca_Equi = "), marca)
      .Clave(Q("Modelo_Equi = "), modelo)
      .Clave(Q("Localizacion = "), localizacion)  // Equipos1 keeps the location in LOCALIZACION
      .Entre(Q("Fecha_Alta"), desde, hasta);
  return t.Resultado();
}

QString FiltroAveriasEqui(int equipo, int taller, int grupo, int estado, const QDate& desde, const QDate& hasta) {
  F t;
  t.Clave(Q("Cod_Equipo = "), equipo).Clave(Q("Taller = "), taller).Clave(Q("Grupo_Averias = "), grupo);
  // The choice index maps to the letter stored in Estado: 0 to T, 1 to R and 2 to either. Other
  // values leave the state open.
  if (estado == 0) t.Condicion(Q("Estado = 'T'"));
  if (estado == 1) t.Condicion(Q("Estado = 'R'"));
  if (estado == 2) t.Condicion(Q("(Estado = 'T' or Estado = 'R')"));
  t.Entre(Q("FechaInicio"), desde, hasta);
  return t.Resultado();
}

QString FiltroHistoAverEqui(int equipo, int grupo, int taller, const QDate& desde, const QDate& hasta) {
  return F()
      .Clave(Q("Cod_Equipo = "), equipo)
      .Clave(Q("Grupo_Averias = "), grupo)
      .Clave(Q("Taller = "), taller)
      .Entre(Q("FechaInicio"), desde, hasta)
      .Resultado();
}

QString FiltroManttoEqui(int equipo, int taller, const QDate& desde, const QDate& hasta) {
  return F()
      .Clave(Q("Cod_Equipo = "), equipo, kCeroVale)
      .Clave(Q("Taller = "), taller)
      .Entre(Q("Fecha"), desde, hasta)
      .Resultado();
}

QString FiltroRepExtEqui(int equipo, const QDate& desde, const QDate& hasta) {
  return F()
      .Clave(Q("Cod_Equipo = "), equipo, kCeroVale)
      .Entre(Q("Fecha_Ini"), desde, hasta)
      .Resultado();
}

QString FiltroHistoControlesEqui(int equipo, int control, int empresaServ, const QDate& desde, const QDate& hasta) {
  // Equipment 0 sets no condition here, while FiltroDatosControlesEqui keeps it as a key.
  return F()
      .Clave(Q("Cod_Equipo = "), equipo)
      .Clave(Q("Cod_Control = "), control)
      .Clave(Q("Empresa_Serv = "), empresaServ)
      .Entre(Q("Renovacion"), desde, hasta)
      .Resultado();
}

QString FiltroEquipoCodEqui(int equipo) {
  return F().Condicion(QStringLiteral("Cod_Equi = %1").arg(equipo)).Resultado();
}

QString FiltroPersonal(int estado, int empresa, int cargo) {
  F t;
  t.Clave(Q("Empresa = "), empresa).Clave(Q("Cargo = "), cargo);
  // Here -1 asks for the three states 0, 1 and 2 by name, so a person with another state value is
  // left out. A choice above 2 adds no state condition at all.
  if (estado == -1)
    t.Condicion(Q("(Estado_Persona = '0' or Estado_Persona = '1' or Estado_Persona = '2')"));
  else if (estado >= 0 && estado <= 2)
    t.Condicion(QStringLiteral("Estado_Persona = '%1'").arg(estado));
  return t.Resultado();
}

QString FiltroMaestro(const QString& campo1, long long valor1, const QString& campo2, long long valor2) {
  // Ties detail rows to their master and keeps every value, 0 included: a master with code 0 gives
  // "Matricula = 0" and not the details of all masters. An empty campo2 leaves a single condition.
  QString texto = campo1 + QStringLiteral(" = ") + QString::number(valor1);
  if (!campo2.isEmpty()) texto += QStringLiteral(" and ") + campo2 + QStringLiteral(" = ") + QString::number(valor2);
  return texto;
}

QString FiltroCampoIgual(const QString& campo1, long long valor1, const QString& campo2, long long valor2) {
  // Unlike FiltroMaestro, a value of 0 drops its own condition, and two zeros give an empty text.
  // When campo2 is empty valor2 has to be 0, as the field name is not tested here.
  return F().Clave(campo1 + QStringLiteral(" = "), valor1).Clave(campo2 + QStringLiteral(" = "), valor2).Resultado();
}

QString FiltroMatriMantto(int vehiculo, int mantenimiento) {
  // Vehicle 12 and maintenance 5 give "Matricula = 12 and Cod_Mantto = 5"; both parts are always
  // present.
  return FiltroMaestro(Q("Matricula"), vehiculo, Q("Cod_Mantto"), mantenimiento);
}

QString FiltroMatriAccidente(int vehiculo, int accidente) {
  return FiltroMaestro(Q("Matricula"), vehiculo, Q("Cod_Accidente"), accidente);
}

QString FiltroMatriRueda(int vehiculo, int rueda) { return FiltroMaestro(Q("Matricula"), vehiculo, Q("Cod_Neu"), rueda); }

QString WhereControles(int pantallaActual, int pantallaEquiActual, int codigo, int tipoControl, int empresa,
                       const QDate& desde, const QDate& hasta) {
  F t(F::TUnion::Where);
  // The screen codes decide which fields codigo and tipoControl are compared with. The vehicle
  // screens are tested first and win if both match; when neither does, the two values are ignored
  // and only company and dates remain.
  if (pantallaActual == 61 || pantallaActual == 31) {
    t.Clave(Q("Matricula = "), codigo).Clave(Q("Tipo_Control = "), tipoControl);
  } else if (pantallaEquiActual == 60 || pantallaEquiActual == 90) {
    t.Clave(Q("Cod_Equipo = "), codigo).Clave(Q("Cod_Control = "), tipoControl);
  }
  t.Clave(Q("Empre_Matri = "), empresa).Entre(Q("Renovacion"), desde, hasta);
  return t.Resultado();
}

QString WhereHorasTrabajo(int vehiculo, const QDate& desde, const QDate& hasta) {
  // Same conditions as FiltroLecturasKm, but opened with Where for use in a statement. Vehicle 0
  // is kept as a key.
  return F(F::TUnion::Where)
      .Clave(Q("Matricula = "), vehiculo, kCeroVale)
      .Entre(Q("Fecha"), desde, hasta)
      .Resultado();
}

}  // namespace app::lists
