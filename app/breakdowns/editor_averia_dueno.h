// What a breakdown editor does the same whichever owner the breakdown
// belongs to, a vehicle (Averias, on kit::TEditorDocumentoVehiculo) or a
// machine (AveriasEqui, on kit::TEditorDocumento): the header's working
// values, the workshop, driver and service chosen from their catalogues,
// the groups done (the owner's rows of GrupoAveriaRealizada), the exit date
// checked against the entry, the fields both records hold and the state an
// exit date gives, the snapshot Cancel compares with. The owner kind says
// only what its records make different (TDuenoAveria); each editor adds its
// owner's reading, fields, Accept rule and steps.
#pragma once

#include <QDate>
#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/breakdowns/grupos_averia.h"
#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/editor_documento.h"
#include "app/kit/eleccion_catalogo.h"

namespace averias {

// A breakdown's header as the editor works on it; each owner kind uses the
// fields its record holds (a vehicle's order number, kilometres and driver;
// a machine's warranty of the parts and order date).
struct TDatosAveria {
  QString NumPedido;
  QDate FechaInicio, FechaFin, GarantiaRep, GarantiaMat, FechaPedido;
  int Kilometros = 0;
  double Horas = 0;
  int Taller = 0;
  QString STaller;  // cut to 40
  int Conductor = 0;
  QString SConductor;  // cut to 40
  int Servicio = 0;
  QString SServicio;  // cut to 60
  QString Factura, Albaran, Anverso, Reverso;
  QString Averia, Reparacion, Observaciones;
  bool operator==(const TDatosAveria&) const = default;
};

// What the owner kind makes different in the shared part.
struct TDuenoAveria {
  const char* campo;  // the owner's field in the group rows ("MATRICULA", "COD_EQUIPO")
  // A choice whose code the catalogue lacks clears it (vehicles) or leaves
  // the one made (machines, whose window clears with its own button).
  bool quitar_si_falta;
  // The texts cut to their field's size, the invoice and delivery note
  // upper-cased (the machines' records).
  bool textos_al_campo;
};

template <class TBase>
class TEditorAveriaDe : public TBase {
 public:
  using TDatos = TDatosAveria;

  TDatos Datos;

  int Averia() const { return this->codigo_; }

  // ---- Inputs
  // A workshop, driver or service picked from its list (see quitar_si_falta).
  void ElegirTaller(int taller) { Elegir(kit::kTalleres, taller, Datos.Taller, Datos.STaller); }
  void ElegirConductor(int conductor) { Elegir(kit::kConductores, conductor, Datos.Conductor, Datos.SConductor); }
  void ElegirServicio(int servicio) { Elegir(kit::kServicios, servicio, Datos.Servicio, Datos.SServicio); }
  void QuitarTaller() {
    Datos.Taller = 0;
    Datos.STaller.clear();
  }
  void QuitarServicio() {
    Datos.Servicio = 0;
    Datos.SServicio.clear();
  }
  // Leaving the exit date: false (after "Fecha de Salida menor que Fecha de
  // Entrada") when it is before the entry date.
  bool SalirFechaFin() const { return kit::ComprobarFechaSalida(Datos.FechaInicio, Datos.FechaFin); }

  // The breakdown's groups (the owner's rows only: a vehicle's and a
  // machine's breakdown may share a code); adding a group it has says "El
  // Grupo de Avería ya existe" and adds nothing; removing asks first.
  std::vector<TGrupoAveria> Grupos() const { return GruposDueno().Filas(); }
  bool AnadirGrupo(int grupo) {
    if (!this->HayEdicion() || this->modo_ == 3) return false;
    return GruposDueno().Anadir(this->Edicion(), grupo, MatriculaGrupos(), Datos.FechaInicio);
  }
  bool EliminarGrupo(int fila) {
    if (!this->HayEdicion() || this->modo_ == 3) return false;
    return GruposDueno().Eliminar(this->Edicion(), fila);
  }

  // ---- The document its lines see
  QDate FechaDocumento() const override { return Datos.FechaInicio; }
  std::pair<int, QString> TallerDocumento() const override { return {Datos.Taller, Datos.STaller}; }

 protected:
  template <class... TArgumentos>
  TEditorAveriaDe(const TDuenoAveria& dueno, TArgumentos&&... argumentos)
      : TBase(std::forward<TArgumentos>(argumentos)...), dueno_(dueno) {}

  // The owner's text on the group rows (S_MATRICULA).
  virtual QString MatriculaGrupos() const = 0;

  // No negative days in the workshop: the exit is refused before anything is written.
  bool AntesDeAceptar() override { return SalirFechaFin(); }

  // The stored fields both records hold, read into the working values (the
  // choices are the owner kind's).
  void LeerAveria(calc::TConsulta& q) {
    Datos.FechaInicio = calc::Fecha(q.Campo("FECHAINICIO"));
    Datos.FechaFin = calc::Fecha(q.Campo("FECHAFIN"));
    Datos.GarantiaRep = calc::Fecha(q.Campo("GARANTIA_REP"));
    Datos.Horas = calc::Numero(q.Campo("HORAS"));
    Datos.Factura = calc::Texto(q.Campo("FACTURA"));
    Datos.Albaran = calc::Texto(q.Campo("ALBARAN"));
    Datos.Anverso = calc::Texto(q.Campo("ANVERSO"));
    Datos.Reverso = calc::Texto(q.Campo("REVERSO"));
    if (const engine::TField* f = q.q().FindField("AVERIA")) Datos.Averia = calc::Texto(*f);
    Datos.Reparacion = calc::Texto(q.Campo("REPARACION"));
    Datos.Observaciones = calc::Texto(q.Campo("OBSERVACIONES"));
  }
  // What Cancel compares with: the values and the group count as shown.
  void Foto() {
    foto_ = Datos;
    grupos_foto_ = Grupos().size();
  }
  bool DatosCambiados() const { return !(Datos == foto_); }
  bool GruposCambiados() const { return Grupos().size() != grupos_foto_; }

  // Writes the fields both records hold and the state: no exit date, ESTADO
  // "T", ESTADO_AVER 0, no days in the workshop; an exit date, "R", 1 and
  // DIAS_TALLER the days from entry to exit (1 on the same day). A record
  // of an older structure without ESTADO_AVER, DIAS_TALLER or AVERIA keeps
  // the rest.
  void PonerCamposAveria(calc::TTabla& t) const {
    auto texto = [&](const char* campo, const QString& valor) {
      engine::TField& f = t.Campo(campo);
      kit::PonerTextoCampo(f, dueno_.textos_al_campo && f.Size() > 0 ? valor.left(f.Size()) : valor);
    };
    auto mayusculas = [&](const QString& valor) { return dueno_.textos_al_campo ? valor.toUpper() : valor; };
    auto si_existe = [&](const char* campo, const std::function<void(engine::TField&)>& poner) {
      if (engine::TField* f = t.t().FindField(campo)) poner(*f);
    };
    t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
    kit::PonerEleccion(t, "TALLER", "S_TALLER", Datos.Taller, Datos.STaller);
    kit::PonerEleccion(t, "SERVICIO", "S_SERVICIO", Datos.Servicio, Datos.SServicio);
    kit::PonerFechaCampo(t.Campo("FECHAINICIO"), Datos.FechaInicio);
    kit::PonerFechaCampo(t.Campo("FECHAFIN"), Datos.FechaFin);
    kit::PonerFechaCampo(t.Campo("GARANTIA_REP"), Datos.GarantiaRep);
    t.Campo("HORAS").SetAsFloat(Datos.Horas);
    texto("FACTURA", mayusculas(Datos.Factura));
    texto("ALBARAN", mayusculas(Datos.Albaran));
    texto("ANVERSO", Datos.Anverso);
    texto("REVERSO", Datos.Reverso);
    si_existe("AVERIA", [&](engine::TField& f) { kit::PonerTextoCampo(f, Datos.Averia); });
    texto("REPARACION", Datos.Reparacion);
    texto("OBSERVACIONES", Datos.Observaciones);
    const bool abierta = !Datos.FechaFin.isValid();
    t.Campo("ESTADO").SetAsString(abierta ? "T" : "R");
    si_existe("ESTADO_AVER", [&](engine::TField& f) { f.SetAsInteger(abierta ? 0 : 1); });
    si_existe("DIAS_TALLER", [&](engine::TField& f) {
      if (abierta) {
        f.Clear();
      } else {
        const qint64 dias = Datos.FechaInicio.daysTo(Datos.FechaFin);
        f.SetAsInteger(static_cast<int>(dias == 0 ? 1 : dias));
      }
    });
  }

 private:
  void Elegir(const kit::TCatalogoCabecera& catalogo, int codigo, int& elegido, QString& nombre) {
    if (dueno_.quitar_si_falta) {
      kit::ElegirOQuitar(this->ctx_, catalogo, codigo, elegido, nombre);
    } else {
      kit::ElegirDeCatalogo(this->ctx_, catalogo, codigo, elegido, nombre);
    }
  }
  TGruposAveria GruposDueno() const {
    return TGruposAveria{this->ctx_, dueno_.campo, this->CodigoPropietario(), this->codigo_};
  }

  const TDuenoAveria& dueno_;
  TDatos foto_;
  std::size_t grupos_foto_ = 0;
};

}  // namespace averias
