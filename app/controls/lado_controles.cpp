#include "app/controls/lado_controles.h"

#include "app/calc/historico.h"
#include "common/controles_fecha.h"
#include "common/util_sistema.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;

namespace {

void PonerCampoLado(engine::TDataSet& destino, const char* campo, const engine::TDataSet& origen, const char* de) {
  engine::TField* d = destino.FindField(campo);
  engine::TField* o = origen.FindField(de);
  if (d != nullptr && o != nullptr) d->Assign(*o);
}

TLadoControles CrearVehiculos() {
  TLadoControles l{};
  l.Equipos = false;
  l.Datos = "DatosControles";
  l.Avisos = "CaducaControles";
  l.Notas = "NotasControles";
  l.Histo = "HistoControles";
  l.HistoNotas = "HistoNotasControles";
  l.Tipos = "Controles";
  l.Maestro = "Matriculas";
  l.CMaestro = "MATRICULA";
  l.CTipo = "TIPO_CONTROL";
  l.CSTipo = "S_TIPO_CONTROL";
  l.CEmpreServ = "EMPRE_SERV";
  l.AMaestro = "MATRICULA";
  l.ATipo = "TIPO_CONTROL";
  l.ASTipo = "S_TIPO_CONTROL";
  l.NMaestro = "MATRICULA";
  l.NTipo = "CONTROL";
  l.NSTipo = "S_CONTROL";
  l.Renombrar = "TipoControl";
  l.Seccion = "ControlesVehi";
  l.Pagina = 61;
  l.NombreMaestro = "Vehículo";
  l.BorrarTipoBorraControles = true;
  l.TituloTipos = "Controles de Vehículos";
  l.ClaveIndice = "Indice";
  l.ErrorEditar = "Error al editar Datos del Control.";
  l.ErrorEliminar = "Error al eliminar Datos del Control.";
  l.TablaVacia = "La base de datos de Datos de Controles está vacía.";
  return l;
}

TLadoControles CrearEquipos() {
  TLadoControles l{};
  l.Equipos = true;
  l.Datos = "DatosControlesEqui";
  l.Avisos = "CaducaControlesEqui";
  l.Notas = "NotasControlesEqui";
  l.Histo = "HistoControlesEqui";
  l.HistoNotas = "HistoNotasConEqui";
  l.Tipos = "ControlesEqui";
  l.Maestro = "Equipos1";
  l.CMaestro = "COD_EQUIPO";
  l.CTipo = "COD_CONTROL";
  l.CSTipo = "S_CONTROL";
  l.CEmpreServ = "EMPRESA_SERV";
  l.AMaestro = "COD_EQUIPO";
  l.ATipo = "COD_CONTROL";
  l.ASTipo = "S_CONTROL";
  l.NMaestro = "COD_EQUIPO";
  l.NTipo = "COD_CONTROL";
  l.NSTipo = "S_CONTROL";
  l.Renombrar = "TipoControlEqui";
  l.Seccion = "ControlesEqui";
  l.Pagina = 60;
  l.NombreMaestro = "Equipo";
  l.BorrarTipoBorraControles = false;
  l.TituloTipos = "Controles de Equipos";
  l.ClaveIndice = "OrdenIndice";
  l.ErrorEditar = "Error al editar Controles de Equipos.";
  l.ErrorEliminar = "Error al eliminar Controles de Equipos.";
  l.TablaVacia = "La base de datos de Controles de Equipos está vacía.";
  return l;
}

}  // namespace

const TLadoControles& LadoVehiculos() {
  static const TLadoControles lado = CrearVehiculos();
  return lado;
}

const TLadoControles& LadoEquipos() {
  static const TLadoControles lado = CrearEquipos();
  return lado;
}

int TLadoControles::Margen(const calc::CalcContext& ctx) const {
  return Equipos ? ctx.Config().Dias_Equipos : ctx.Config().Dias_Seg;
}

bool TLadoControles::DentroPlazo(const calc::CalcContext& ctx, const QDate& caducidad) const {
  return !caducidad.isValid() || common::DiasRestantes(caducidad, ctx.Hoy()) <= Margen(ctx);
}

bool TLadoControles::Caducado(const calc::CalcContext& ctx, const QDate& caducidad) const {
  if (Equipos) return DentroPlazo(ctx, caducidad);
  return !caducidad.isValid() || ctx.Hoy() >= caducidad;
}

void TLadoControles::CopiarMaestro(const calc::CalcContext& ctx, int maestro) const {
  if (Equipos) {
    calc::CopiarRegistroEqui(ctx, maestro);
  } else {
    calc::CopiarRegistroMatri(ctx, maestro);
  }
}

void TLadoControles::LlenarMaestro(engine::TDataSet& f, const engine::TDataSet& m) const {
  if (Equipos) {
    PonerCampoLado(f, "COD_EQUIPO", m, "CODIGO");
    PonerCampoLado(f, "COD_UNIDAD", m, "COD_EQUIPO");
    PonerCampoLado(f, "MATRI_EQUI", m, "MATRI_EQUI");
    PonerCampoLado(f, "S_EQUIPO", m, "S_TIPO_EQUI");
    PonerCampoLado(f, "EMPRE_EQUI", m, "EMPRESA");
    PonerCampoLado(f, "S_EMPRE_EQUI", m, "S_EMPRESA");
    return;
  }
  PonerCampoLado(f, "MATRICULA", m, "CODIGO");
  PonerCampoLado(f, "S_MATRICULA", m, "MATRICULA");
  PonerCampoLado(f, "COD_UNIDAD", m, "COD_UNIDAD");
  PonerCampoLado(f, "EMPRE_MATRI", m, "EMPRESA");
  PonerCampoLado(f, "S_EMPRE_MATRI", m, "S_EMPRESA");
  PonerCampoLado(f, "ESTADO_VEHI", m, "ESTADO_VEHI");
  PonerCampoLado(f, "MARCA_VEHI", m, "MARCA");
  PonerCampoLado(f, "S_MARCA_VEHI", m, "S_MARCA");
  PonerCampoLado(f, "MODELO_VEHI", m, "MODELO");
  PonerCampoLado(f, "S_MODELO_VEHI", m, "S_MODELO");
  PonerCampoLado(f, "TIPO_VEHI", m, "TIPO_VEHI");
  PonerCampoLado(f, "S_TIPO_VEHI", m, "S_TIPOVEHI");
}

bool TLadoControles::ExisteMaestro(const calc::CalcContext& ctx, int maestro) const {
  TConsulta q(ctx, TBase::Principal, {std::string("Select Codigo Into Memory DbMaestro from ") + Maestro, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(maestro);
  return !q.Abrir().IsEmpty();
}

QString TLadoControles::DescribirMaestro(const calc::CalcContext& ctx, int maestro) const {
  TConsulta v(ctx, TBase::Principal, {std::string("Select * Into Memory DbMaestro from ") + Maestro, "Where Codigo = :c"});
  v.Param("c").SetAsInteger(maestro);
  if (v.Abrir().IsEmpty()) return {};
  if (Equipos) {
    QString texto = calc::Texto(v.Campo("S_TIPO_EQUI")) + ", " + calc::Texto(v.Campo("MATRI_EQUI"));
    const QString unidad = calc::Texto(v.Campo("COD_EQUIPO"));
    if (!unidad.isEmpty()) texto += " / " + unidad;
    return texto;
  }
  QString texto = calc::Texto(v.Campo("S_MARCA")) + " " + calc::Texto(v.Campo("S_MODELO")) + ", " +
                  calc::Texto(v.Campo("MATRICULA"));
  const QString unidad = calc::Texto(v.Campo("COD_UNIDAD"));
  if (!unidad.isEmpty()) texto += " / " + unidad;
  return texto;
}

QString TLadoControles::Info(const calc::CalcContext& ctx, int maestro) const {
  TConsulta v(ctx, TBase::Principal, {std::string("Select * Into Memory DbMaestro from ") + Maestro, "Where Codigo = :c"});
  v.Param("c").SetAsInteger(maestro);
  if (Equipos) {
    if (v.Abrir().IsEmpty()) return {};
    return " Matrícula: " + calc::Texto(v.Campo("MATRI_EQUI")) + ",  Código: " + calc::Texto(v.Campo("COD_EQUIPO")) +
           ",  Horas: " + common::FormatearNumero(calc::Numero(v.Campo("HORAS_TRABAJO")), 2);
  }
  if (v.Abrir().IsEmpty()) return " Controles - ";
  return " Controles - " + calc::Texto(v.Campo("MATRICULA")) + " " + calc::Texto(v.Campo("S_MARCA")) + " " +
         calc::Texto(v.Campo("S_MODELO"));
}

}  // namespace controles
