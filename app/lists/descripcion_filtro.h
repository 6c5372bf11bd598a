// The texts that tell the user which filter a list shows: each criterion
// that is set becomes one line, a label and a value, where a key is
// replaced by the name of the record it designates (looked up by "Codigo"
// in its catalogue table). Lines are separated by a carriage return.
//
// The status texts built from them go into a grid's hint or a status
// panel: editable lists say how to open a record and, under it, the
// applied filter; history lists show the filter only while it is active.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "app/lists/conexion.h"

namespace app::lists {

inline constexpr QChar kSaltoLinea = QChar(13);

// (catalogue table, name field, key) -> the name; nullopt when no record has
// that key.
using TBuscarNombre = std::function<std::optional<QString>(const QString& tabla, const QString& campo, int clave)>;
// The lookup on the main database.
TBuscarNombre NombresEnBase(const TConexion& principal);

class TDescripcion {
 public:
  // Each item takes part when set: a key above 0, a text not empty, a date.
  TDescripcion& Clave(const QString& etiqueta, const QString& tabla, const QString& campo, int clave);
  TDescripcion& Texto(const QString& etiqueta, const QString& texto);
  TDescripcion& Fecha(const QString& etiqueta, const QDate& fecha);

  bool Vacia() const { return items_.empty(); }
  // One line per item; a key whose record is missing gives an empty line.
  QStringList Lineas(const TBuscarNombre& buscar) const;
  // The lines joined by carriage returns.
  QString Texto(const TBuscarNombre& buscar) const;

 private:
  struct TItem {
    QString etiqueta, tabla, campo, valor;
    int clave = 0;
  };
  std::vector<TItem> items_;
};

// ---- Descriptions (the items, in order)
struct TCriteriosDescripcionVehi {
  int Empresa = 0, Tipo = 0, Marca = 0, Modelo = 0, Localizacion = 0;
  QString Estado;  // the state's text
  QDate FechaMatricula, FechaAlta;
};
TDescripcion DescripcionFiltroVehi(const TCriteriosDescripcionVehi& c);

struct TCriteriosDescripcionEqui {
  int Empresa = 0, Tipo = 0, Marca = 0, Modelo = 0, Localizacion = 0;
  QString Estado;
  QDate Desde, Hasta;
};
TDescripcion DescripcionFiltroEqui(const TCriteriosDescripcionEqui& c);
// The short form of the equipment lists.
TDescripcion DescripcionFiltroEquipos(const TCriteriosDescripcionEqui& c);

struct TCriteriosDescripcionHistoEqui {
  int Empresa = 0, Taller = 0, Grupo = 0, Deposito = 0, Surtidor = 0, Control = 0, EmpresaServ = 0, Conductor = 0;
  QDate Desde, Hasta;
};
TDescripcion DescripcionFiltroHistoEqui(const TCriteriosDescripcionHistoEqui& c);

// Work records: breakdowns, maintenance, fuel, routes, controls.
struct TCriteriosDescripcion {
  QString Estado;
  int Taller = 0, Grupo = 0, Combustible = 0, Deposito = 0, Surtidor = 0, FormaPago = 0, RepostadoPor = 0,
      Conductor = 0, Servicio = 0, Control = 0;
  QDate Desde, Hasta;
};
TDescripcion DescripcionFiltro(const TCriteriosDescripcion& c);

TDescripcion DescripcionFiltroEpi(int equipo, const QDate& entregaDesde, const QDate& entregaHasta,
                                  const QDate& caducaDesde, const QDate& caducaHasta);
// State -1 (all) adds no line.
TDescripcion DescripcionFiltroPersonal(int empresa, int estado, const QString& nombreCargo);

// ---- Status texts
// Editable lists (historia false): "DOBLE CLICK para Editar Registro", and
// when an item is set, CR "Filtro aplicado:" and each line after a CR.
// History lists: "Filtro aplicado:" and the lines while filtroActivo, else "".
QString TextoEstadoFiltro(const TDescripcion& d, const TBuscarNombre& buscar, bool historia, bool filtroActivo);
// Equipment work and history lists: never the double-click line; without
// historia "Filtro aplicado:" + the lines when an item is set, with it
// while filtroActivo (even with no item).
QString TextoEstadoFiltroHistoEqui(const TDescripcion& d, const TBuscarNombre& buscar, bool historia,
                                   bool filtroActivo);
// Always "Filtro aplicado:" followed by the lines.
QString TextoFiltroAplicadoEqui(const TDescripcion& d, const TBuscarNombre& buscar);

}  // namespace app::lists
