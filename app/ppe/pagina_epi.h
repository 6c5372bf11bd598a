// The protective-equipment window ("Asignación Equipos de Protección
// Individual (EPI)", page code 44): the personnel on the left (the saved
// personnel filter of section "Conductores"), the lines of the person
// chosen there within the window's criteria on the right, their money
// total, the hint, the order, and the checks before an action.
//
// The criteria live in Config.ini, section "DatosEpi": one set of keys,
// the filter dialog's ("ItemIndex", "Familia", "EquipoEpi", "SEquipoEpi"
// and the four dates). The item criterion tests the line's source too: a
// catalogue item and a warehouse article may share a code.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace ppe {

inline constexpr std::uint8_t kPaginaEpi = 44;

struct TCriteriosEpi {
  int origen = 1;  // ItemIndex: 0 a warehouse family and article, 1 a catalogue item
  int familia = 0;
  QString s_familia;
  int equipo = 0;
  QString s_equipo;
  QDate entrega_desde, entrega_hasta, caduca_desde, caduca_hasta;
  bool Activo() const {
    return equipo > 0 || entrega_desde.isValid() || entrega_hasta.isValid() || caduca_desde.isValid() ||
           caduca_hasta.isValid();
  }
  bool operator==(const TCriteriosEpi&) const = default;
};
// Section "DatosEpi" (the window) or "HistoDatosEpi" (the history screen).
TCriteriosEpi LeerCriteriosEpi(const QString& ini, const QString& seccion = QStringLiteral("DatosEpi"));
void GuardarCriteriosEpi(const QString& ini, const TCriteriosEpi& c,
                         const QString& seccion = QStringLiteral("DatosEpi"));
// "Filtro aplicado:" and the criteria, or `sin_filtro`.
QString PistaCriteriosEpi(const TCriteriosEpi& c, const QString& sin_filtro);

// The condition (" Where ...") on DatosEpi of a person's lines within the
// criteria; `con_caducidad` false leaves the expiry range out (the total).
std::string CondicionEpi(int persona, const TCriteriosEpi& c, bool con_caducidad = true);

struct TPersonaLista {
  int codigo = 0;
  QString nombre;
};

struct TFilaEpi {
  int codigo = 0;
  double cantidad = 0;
  QString equipo, dias_faltan, notas;
  QDate entrega, caduca;
  bool almacen = false;
  double precio = 0, importe = 0, descuento = 0, base = 0, impuestos = 0, total = 0;
};

// A line of DatosEpi or HistoDatosEpi as the lists show it (all but the
// days left).
void LeerFilaEpi(calc::TConsulta& q, TFilaEpi& f);
// A person's lines of DatosEpi or HistoDatosEpi under the criteria, in the
// order of the index chosen (by delivery date when none).
std::vector<TFilaEpi> LineasPersonaEpi(const calc::CalcContext& ctx, const std::string& tabla, int persona,
                                       const TCriteriosEpi& c, const std::string& indice);

// The persons of the saved personnel filter (section "Conductores"), by name.
std::vector<TPersonaLista> PersonasFiltradas(const calc::CalcContext& ctx, const QString& ini);
// The query of those persons (CODIGO, CONDUCTOR), for the text search.
std::string SqlPersonasFiltradas(const QString& ini);

// The index a column title selects ("" : the column does not sort).
std::string IndiceColumnaEpi(const std::string& campo);

class TPaginaEpi {
 public:
  TPaginaEpi(const calc::CalcContext& ctx, QString ini);

  // Reads the saved criteria, order and personnel filter; lists the
  // persons and shows the lines of `inicial` when listed, else of the first.
  void Mostrar(int inicial = 0);
  const std::vector<TPersonaLista>& Personas() const { return personas_; }
  void ElegirPersona(int codigo);
  int Persona() const { return persona_; }
  // The persons listed again (a person edited, added or deleted, or the
  // personnel filter changed): the current one kept while still listed.
  void RelistarPersonas();
  // A key typed on the personnel list: the first person whose name begins
  // with it becomes current; false when none does (the current one stays).
  bool LocalizarInicial(const QString& texto);
  // The personnel filter shared with the personnel screen ("Conductores").
  bool HayFiltroPersonal() const;
  void EliminarFiltroPersonal();
  void Refrescar();
  const std::vector<TFilaEpi>& Filas() const { return filas_; }

  const TCriteriosEpi& Criterios() const { return criterios_; }
  // The filter dialog accepted / "Eliminar Filtro": saved and applied.
  void AplicarFiltro(const TCriteriosEpi& c);
  void EliminarFiltro();

  // A title click: its index when it sorts; the order in force is saved.
  void ClicTitulo(const std::string& campo);
  const std::string& Indice() const { return indice_; }

  // "Total Equipos: 20,00 " (the money of the person's lines of the item
  // and delivery range).
  QString TextoTotal() const;
  // "Filtro aplicado:" and the criteria, or "DOBLE CLICK para Editar Registro".
  QString Pista() const;
  // Renewal is offered on a line within the notice days of its expiry.
  bool RenovarHabilitado(int fila) const;

  // The checks before an action, the refusal shown; false: do nothing.
  bool PuedeAnadir() const;
  bool PuedeEditar() const;
  bool PuedeEliminar() const;

 private:
  calc::CalcContext ctx_;
  QString ini_;
  TCriteriosEpi criterios_;
  std::string indice_;
  int persona_ = 0;
  std::vector<TPersonaLista> personas_;
  std::vector<TFilaEpi> filas_;
};

}  // namespace ppe
