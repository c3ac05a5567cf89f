--
-- PostgreSQL database dump
--


-- Dumped from database version 15.18 (Debian 15.18-0+deb12u1)
-- Dumped by pg_dump version 15.18 (Debian 15.18-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

--
-- Name: vorsta; Type: SCHEMA; Schema: -; Owner: -
--

CREATE SCHEMA vorsta;


--
-- Name: SCHEMA vorsta; Type: COMMENT; Schema: -; Owner: -
--

COMMENT ON SCHEMA vorsta IS 'VORSTA telemetry archive';


SET default_tablespace = '';

SET default_table_access_method = heap;

--
-- Name: beacon; Type: TABLE; Schema: vorsta; Owner: -
--

CREATE TABLE vorsta.beacon (
    id bigint NOT NULL,
    "time" bigint NOT NULL,
    time_source smallint NOT NULL,
    frame bytea NOT NULL
);


--
-- Name: beacon_id; Type: SEQUENCE; Schema: vorsta; Owner: -
--

CREATE SEQUENCE vorsta.beacon_id
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1;


--
-- Name: beacon_id; Type: SEQUENCE OWNED BY; Schema: vorsta; Owner: -
--

ALTER SEQUENCE vorsta.beacon_id OWNED BY vorsta.beacon.id;


--
-- Name: hour_beacons; Type: TABLE; Schema: vorsta; Owner: -
--

CREATE TABLE vorsta.hour_beacons (
    hour bigint NOT NULL,
    id bigint[] NOT NULL,
    "time" bigint[] NOT NULL,
    time_source smallint[] NOT NULL
);


--
-- Name: hour_values; Type: TABLE; Schema: vorsta; Owner: -
--

CREATE TABLE vorsta.hour_values (
    channel smallint NOT NULL,
    hour bigint NOT NULL,
    value double precision[] NOT NULL
);


--
-- Name: reception; Type: TABLE; Schema: vorsta; Owner: -
--

CREATE TABLE vorsta.reception (
    id bigint NOT NULL,
    beacon bigint NOT NULL,
    "time" bigint,
    station integer NOT NULL,
    source integer NOT NULL,
    az double precision NOT NULL,
    el double precision NOT NULL,
    illum double precision NOT NULL
);


--
-- Name: station; Type: TABLE; Schema: vorsta; Owner: -
--

CREATE TABLE vorsta.station (
    id integer NOT NULL,
    name text NOT NULL
);


--
-- Name: beacons; Type: VIEW; Schema: vorsta; Owner: -
--

CREATE VIEW vorsta.beacons AS
 SELECT b.id AS beacon,
    to_timestamp((b."time")::double precision) AS utc,
        CASE b.time_source
            WHEN 0 THEN 'reception'::text
            WHEN 1 THEN 'satellite clock'::text
            ELSE 'none'::text
        END AS time_from,
    ( SELECT to_timestamp((s."time")::double precision) AS to_timestamp
           FROM vorsta.beacon s
          WHERE ((s."time" <= b."time") AND (NOT (EXISTS ( SELECT 1
                   FROM vorsta.beacon q
                  WHERE ((q."time" < s."time") AND (q."time" >= (s."time" - 1200)))))))
          ORDER BY s."time" DESC
         LIMIT 1) AS pass,
    ( SELECT string_agg(DISTINCT st.name, ','::text ORDER BY st.name) AS string_agg
           FROM (vorsta.reception r
             JOIN vorsta.station st ON ((st.id = r.station)))
          WHERE ((r.beacon = b.id) AND (st.name <> ''::text))) AS stations,
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 0) AND (v.hour = h.hour))) AS "RTC Unix Time",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 1) AND (v.hour = h.hour))) AS "NumResets",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 2) AND (v.hour = h.hour))) AS "avgNumActiveTasks1",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 3) AND (v.hour = h.hour))) AS "avgNumActiveTasks5",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 4) AND (v.hour = h.hour))) AS "avgNumActiveTasks15",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 5) AND (v.hour = h.hour))) AS "curNumRunnableTasks",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 6) AND (v.hour = h.hour))) AS "totNumProcesses",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 7) AND (v.hour = h.hour))) AS "lastProcessPID",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 8) AND (v.hour = h.hour))) AS "totMem",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 9) AND (v.hour = h.hour))) AS "freeMem",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 10) AND (v.hour = h.hour))) AS "ADCS Enable Status",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 11) AND (v.hour = h.hour))) AS "SD Usage",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 12) AND (v.hour = h.hour))) AS "Datamnt Usage",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 13) AND (v.hour = h.hour))) AS "Lithium Op Count",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 14) AND (v.hour = h.hour))) AS "Lithium MSP430 Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 15) AND (v.hour = h.hour))) AS "Lithium RSSI",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 16) AND (v.hour = h.hour))) AS "Lithium #RX",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 17) AND (v.hour = h.hour))) AS "Lithium #TX",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 18) AND (v.hour = h.hour))) AS "FCPU TEMP 0",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 19) AND (v.hour = h.hour))) AS "FCPU TEMP 1",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 20) AND (v.hour = h.hour))) AS "LI 3V3 Volt",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 21) AND (v.hour = h.hour))) AS "FCPU 3V3 Curr",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 22) AND (v.hour = h.hour))) AS "LI 3V3 Curr",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 23) AND (v.hour = h.hour))) AS "FCPU 3V3 Volt",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 24) AND (v.hour = h.hour))) AS "LI VBATT Volt",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 25) AND (v.hour = h.hour))) AS "LI VBATT Curr",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 26) AND (v.hour = h.hour))) AS "Battery Volt",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 27) AND (v.hour = h.hour))) AS "Battery Curr",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 28) AND (v.hour = h.hour))) AS "Battery Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 29) AND (v.hour = h.hour))) AS "Battery Bus Volt",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 30) AND (v.hour = h.hour))) AS "Battery Bus Curr",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 31) AND (v.hour = h.hour))) AS "5V Bus Volt",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 32) AND (v.hour = h.hour))) AS "5V Bus Curr",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 33) AND (v.hour = h.hour))) AS "5V Input Curr",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 34) AND (v.hour = h.hour))) AS "3.3V Bus Volt",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 35) AND (v.hour = h.hour))) AS "3.3V Bus Curr",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 36) AND (v.hour = h.hour))) AS "3.3V Input Curr",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 37) AND (v.hour = h.hour))) AS "Output Reg Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 38) AND (v.hour = h.hour))) AS "EPS 5V Volt",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 39) AND (v.hour = h.hour))) AS "EPS 5V Curr",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 40) AND (v.hour = h.hour))) AS "EPS 3.3 Volt",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 41) AND (v.hour = h.hour))) AS "EPS 3.3V Curr",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 42) AND (v.hour = h.hour))) AS "Y- panel Volt B",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 43) AND (v.hour = h.hour))) AS "Y- panel Curr B",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 44) AND (v.hour = h.hour))) AS "Y- output Volt",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 45) AND (v.hour = h.hour))) AS "Y- output Curr",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 46) AND (v.hour = h.hour))) AS "Y- module Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 47) AND (v.hour = h.hour))) AS "Y- board Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 48) AND (v.hour = h.hour))) AS "X+ panel Volt B",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 49) AND (v.hour = h.hour))) AS "X+ panel Curr B",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 50) AND (v.hour = h.hour))) AS "X+ output Volt",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 51) AND (v.hour = h.hour))) AS "X+ output Curr",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 52) AND (v.hour = h.hour))) AS "X+ module Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 53) AND (v.hour = h.hour))) AS "X+ board Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 54) AND (v.hour = h.hour))) AS "X- panel Volt B",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 55) AND (v.hour = h.hour))) AS "X- panel Curr B",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 56) AND (v.hour = h.hour))) AS "X- output Volt",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 57) AND (v.hour = h.hour))) AS "X- output Curr",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 58) AND (v.hour = h.hour))) AS "X- module Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 59) AND (v.hour = h.hour))) AS "X- board Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 60) AND (v.hour = h.hour))) AS "Y+ panel Volt B",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 61) AND (v.hour = h.hour))) AS "Y+ panel Curr B",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 62) AND (v.hour = h.hour))) AS "Y+ output Volt",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 63) AND (v.hour = h.hour))) AS "Y+ output Curr",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 64) AND (v.hour = h.hour))) AS "Y+ module Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 65) AND (v.hour = h.hour))) AS "Y+ board Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 66) AND (v.hour = h.hour))) AS "EPS IOE STATE",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 67) AND (v.hour = h.hour))) AS "EPS IOE MODE",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 68) AND (v.hour = h.hour))) AS "TCB TEMP 0",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 69) AND (v.hour = h.hour))) AS "TCB TEMP 1",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 70) AND (v.hour = h.hour))) AS "TCB TEMP 2",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 71) AND (v.hour = h.hour))) AS "ADCS1 IOE STATE",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 72) AND (v.hour = h.hour))) AS "ADCS1 IOE MODE",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 73) AND (v.hour = h.hour))) AS "Y+ MAG X",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 74) AND (v.hour = h.hour))) AS "Y+ MAG Y",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 75) AND (v.hour = h.hour))) AS "Y+ MAG Z",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 76) AND (v.hour = h.hour))) AS "X+ MAG X",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 77) AND (v.hour = h.hour))) AS "X+ MAG Y",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 78) AND (v.hour = h.hour))) AS "X+ MAG Z",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 79) AND (v.hour = h.hour))) AS "Y- MAG X",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 80) AND (v.hour = h.hour))) AS "Y- MAG Y",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 81) AND (v.hour = h.hour))) AS "Y- MAG Z",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 82) AND (v.hour = h.hour))) AS "X- MAG X",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 83) AND (v.hour = h.hour))) AS "X- MAG Y",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 84) AND (v.hour = h.hour))) AS "X- MAG Z",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 85) AND (v.hour = h.hour))) AS "Y+ internal Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 86) AND (v.hour = h.hour))) AS "Y+ external Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 87) AND (v.hour = h.hour))) AS "X+ internal Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 88) AND (v.hour = h.hour))) AS "X+ external Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 89) AND (v.hour = h.hour))) AS "Y- internal Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 90) AND (v.hour = h.hour))) AS "Y- external Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 91) AND (v.hour = h.hour))) AS "X- internal Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 92) AND (v.hour = h.hour))) AS "X- external Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 93) AND (v.hour = h.hour))) AS "Y+ Photodiode",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 94) AND (v.hour = h.hour))) AS "X+ Photodiode",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 95) AND (v.hour = h.hour))) AS "Y- Photodiode",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 96) AND (v.hour = h.hour))) AS "X- Photodiode",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 97) AND (v.hour = h.hour))) AS "MZINT IOE1 STATE",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 98) AND (v.hour = h.hour))) AS "MZINT IOE1 MODE",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 99) AND (v.hour = h.hour))) AS "MZINT IOE2 STATE",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 100) AND (v.hour = h.hour))) AS "MZINT IOE2 MODE",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 101) AND (v.hour = h.hour))) AS "Rivuvi GPIO status data",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 102) AND (v.hour = h.hour))) AS "Rivuvi Completed Runs",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 103) AND (v.hour = h.hour))) AS "Rivuvi Aborted Runs",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 104) AND (v.hour = h.hour))) AS "REVODA VBATT Volt",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 105) AND (v.hour = h.hour))) AS "REVODA VBATT Curr",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 106) AND (v.hour = h.hour))) AS "REVODA Temp",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 107) AND (v.hour = h.hour))) AS "REVODA 2.5V Volt",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 108) AND (v.hour = h.hour))) AS "REVODA 1.0V Volt",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 109) AND (v.hour = h.hour))) AS "REVODA exit status",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 110) AND (v.hour = h.hour))) AS "Mag F X-",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 111) AND (v.hour = h.hour))) AS "Mag F X+",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 112) AND (v.hour = h.hour))) AS "Mag F Y-",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 113) AND (v.hour = h.hour))) AS "Mag F Y+",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 114) AND (v.hour = h.hour))) AS "Sat Az",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 115) AND (v.hour = h.hour))) AS "Sat El",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 116) AND (v.hour = h.hour))) AS "Sat Illum",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 117) AND (v.hour = h.hour))) AS "Dir X-",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 118) AND (v.hour = h.hour))) AS "Dir X+",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 119) AND (v.hour = h.hour))) AS "Dir Y-",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 120) AND (v.hour = h.hour))) AS "Dir Y+",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 121) AND (v.hour = h.hour))) AS "Mag Fc X-",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 122) AND (v.hour = h.hour))) AS "Mag Fc X+",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 123) AND (v.hour = h.hour))) AS "Mag Fc Y-",
    ( SELECT v.value[p.i] AS value
           FROM vorsta.hour_values v
          WHERE ((v.channel = 124) AND (v.hour = h.hour))) AS "Mag Fc Y+"
   FROM ((vorsta.beacon b
     JOIN vorsta.hour_beacons h ON ((h.hour =
        CASE
            WHEN (b."time" >= 0) THEN (b."time" / 3600)
            ELSE ((- (((- b."time") - 1) / 3600)) - 1)
        END)))
     CROSS JOIN LATERAL ( SELECT array_position(h.id, b.id) AS i) p);


--
-- Name: VIEW beacons; Type: COMMENT; Schema: vorsta; Owner: -
--

COMMENT ON VIEW vorsta.beacons IS 'VORSTA beacons: one row a beacon, UTC time, pass, stations and the 125 channels by name';


--
-- Name: meta; Type: TABLE; Schema: vorsta; Owner: -
--

CREATE TABLE vorsta.meta (
    key text NOT NULL,
    value text NOT NULL
);


--
-- Name: reception_id_seq; Type: SEQUENCE; Schema: vorsta; Owner: -
--

CREATE SEQUENCE vorsta.reception_id_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1;


--
-- Name: reception_id_seq; Type: SEQUENCE OWNED BY; Schema: vorsta; Owner: -
--

ALTER SEQUENCE vorsta.reception_id_seq OWNED BY vorsta.reception.id;


--
-- Name: source; Type: TABLE; Schema: vorsta; Owner: -
--

CREATE TABLE vorsta.source (
    id integer NOT NULL,
    name text NOT NULL,
    kind smallint NOT NULL
);


--
-- Name: source_id_seq; Type: SEQUENCE; Schema: vorsta; Owner: -
--

CREATE SEQUENCE vorsta.source_id_seq
    AS integer
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1;


--
-- Name: source_id_seq; Type: SEQUENCE OWNED BY; Schema: vorsta; Owner: -
--

ALTER SEQUENCE vorsta.source_id_seq OWNED BY vorsta.source.id;


--
-- Name: station_id_seq; Type: SEQUENCE; Schema: vorsta; Owner: -
--

CREATE SEQUENCE vorsta.station_id_seq
    AS integer
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1;


--
-- Name: station_id_seq; Type: SEQUENCE OWNED BY; Schema: vorsta; Owner: -
--

ALTER SEQUENCE vorsta.station_id_seq OWNED BY vorsta.station.id;


--
-- Name: beacon id; Type: DEFAULT; Schema: vorsta; Owner: -
--

ALTER TABLE ONLY vorsta.beacon ALTER COLUMN id SET DEFAULT nextval('vorsta.beacon_id'::regclass);


--
-- Name: reception id; Type: DEFAULT; Schema: vorsta; Owner: -
--

ALTER TABLE ONLY vorsta.reception ALTER COLUMN id SET DEFAULT nextval('vorsta.reception_id_seq'::regclass);


--
-- Name: source id; Type: DEFAULT; Schema: vorsta; Owner: -
--

ALTER TABLE ONLY vorsta.source ALTER COLUMN id SET DEFAULT nextval('vorsta.source_id_seq'::regclass);


--
-- Name: station id; Type: DEFAULT; Schema: vorsta; Owner: -
--

ALTER TABLE ONLY vorsta.station ALTER COLUMN id SET DEFAULT nextval('vorsta.station_id_seq'::regclass);


--
-- Data for Name: beacon; Type: TABLE DATA; Schema: vorsta; Owner: -
--

INSERT INTO vorsta.beacon VALUES
	(52, 1424870915, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000002ceed54250029002d00270001005700de10e13c911e01cd661c00413000003314190072d42800004e032400fc050d06ef0c16064a02e10c4e0eb003510e0f06be063b0ec701590d6d005200e80cf60026015b06540d4002e80cba044c0100004d0e000015079c06c5059300530e1400e5068b065a010000510e00005d066806730a0a04540e9f00240651065a039e068c06aa060c013500f4ffbaff07003700bcffcdff0400bafffdffceffb7ff550a7e09a60a000cc20ad60c6a0a450a0b0ecc010800070021021302053f01040057072900d203c009e90300'),
	(1, 1424870405, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000004cced5425002c0028002600010057001c10e13c381e0156fe1b00393000000014180071d42800001ccf230007061e06ec0cf3053e02e50c540ec103540e3506c4063d0eda015d0d6c005000ea0cff001f015306570d3802ed0cab04460100004e0e04001b07a506660aa303530e8c006006600655010700570e0000d5068606710a0a02540e4d0015064d065a03a6069506ad060c010e00bdffccff3c001100cdfff2ff3c00cdffc6fff4ffc9ff550a8a09720a750abb0ad20ca20af70bd906550c2100130021021302053e0104004f072b00d003c409e80300'),
	(27, 1424870665, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000008cded54250035002a002700010057008110e13c9d1d0130351c003d3000001a14180072d4280000b8e9230004061206ef0cf1054502e60c540ec703560e4506c1063f0eca015d0d6a005400ec0c0301220158064e0d0102e70ca804750a4303550e7f000c06470650010400600e00009a067c066d0a7802580e62009906750652010c00530e01002707a1065a03a1069106b1060c01d4ff2800c1ffd2ffd7ffc5ff2d00d0ffc1ff30002d00c0ffc50af50c860a300b560a4909820a240b12000e00580b840821021302053e0104005a072a00d003c409e80300'),
	(53, 1424870925, 0, '\xa2a868aca4a66086a240404040e103f000000000000003000000000cceed5425002d002c00270001005700e310e13c2e1e0107681c00413000003414190072d428000054042400f9051106f00cfe054702e30c510ebc034e0e1e06be06370ebf01680d74005100ec0c090124015706520d5902e70c8f0455010000480e00001f07a0068609ec004e0e2400cc06890652010000570e00006b0667066a0a09044f0e9a001b0648065a039d068f06aa060c013300efffb8ff0c003400b8ffceff0800bafff7ffd0ffb6ff510a7d099f0af40bba0ad60c640a710ac60d340312000f0021021302053f01040054072900cf03c509eb0300'),
	(2, 1424870415, 0, '\xa2a868aca4a66086a240404040e103f000000000000003000000000ecced542500320027002600010057001f10e13ccc1d017d001c00393000000114180073d428000022d0230007061406f50cef053902df0c510ea503530e3406c4063c0ed201600d6c004a00f10c0401270158064d0d3902e80c07054e0103004a0e0000130798066c0ab9035d0e93004b065e0646010e00520e0000e2068a06690aa101520e43002a064d065a03a3069306af060c010900bdffcdff3d000b00ccfffaff3c00cbffc3fffaffc9ff4f0aa809750a320ab50ac00ca20a240c80050c0d20000a0021021302053e01040058072b00cf03c109ea0300'),
	(28, 1424870675, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000012cded5425002a002a002700010057008510e13c231e014a361c003d3000001b1418006fd4280000beea230002061406ef0c27065802e20c510ebb03520e3b06c1063b0ece015c0d6e005200f00c0a01300158064f0d1902ec0c9104650aff02550e7200140647065d011a004c0e0000ac067c06750ad502520e6e008a0671063f010000510e00002507a2065a03a0068f06aa060c01d9ff2b00c3ffd0ffdcffc4ff2900cdffc4ff32002900c1ffc20a000d8c0a6b0b4a0a6009750af00a170002005f0ab20921021302053e01040051072900cf03c309e90300'),
	(54, 1424870935, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000016ceed5425002f002b00270002005700e810e13c5b1e017d691c00413000003514190072d42800005a052400ff050d06f20cef054a02e20c550eb103540e3206be063d0ec7015c0d73005000ee0cf6001e015106530d2902e60c84044b0101005c0e00002007a706690a56015b0e3500c1067e0655010000530e000073066c06790aea035a0e9700190646065a0399068b06ac060c013200eaffb8ff0f003500baffd0ff0f00b9fff3ffd0ffb7ff4c0a6909950abc0bbe0af30c730aa60a550dad042000170021021302053f01040053072600ce03c109ea0300'),
	(3, 1424870425, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000018cced54250038002a002600010057002210e13c3a1e01d3021c00393000000214180071d428000028d1230006061606ec0cdf053602e00c500eb803500e2a06c406390ec9015a0d6e005300e90cf500190154064b0d4302e80c9304430100004e0e02000e079e067a0ae0034e0e990046065a0648010000500e0000ed069106680a2b01510e2e00300650065a03a5068d06b0060c010200bcffccff3d000500ceff01003b00cbffc4ff0000c8ff600a9d09630a200ab20aab0ca50a440c3c04860d0c00030021021302053e01040056072a00d103c209e90300'),
	(29, 1424870685, 0, '\xa2a868aca4a66086a240404040e103f000000000000003000000001ccded54250022002a002700020057008a10e13c1d1e0192371c003d3000001c14180073d4280000c4eb230001061106f20c00064702dc0c540eb303550e4306c1063e0ebb015b0d74005000ec0c0301230156064f0d1302ea0c6a04740aac02510e670014064c064b010100600e0000be0685067d0a1203550e79007d066b064f010000510e00002507a5065a03a5069006ac060c01ddff3000c0ffcbffe2ffc4ff2300caffc3ff35002300c0ffc30a040d880a9a0b490a5d09740abe0a10000e003909a80a21021302053e01040055072b00cf03c409e90300'),
	(55, 1424870945, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000020ceed5425002d002b00270002005700eb10e13c5c1e01016c1c00423000003614190074d428000060062400fc051206f00ce8054a02e40c550ebe03530e3006be063c0ec801610d6d005100f00cf800190153064d0d0d02e50c820445010200530e00002107a306720abb01530e4100b6067b0659010000500e00007e066c06730acc03560e90000e064c065a03a2068a06a6060c013000e4ffb9ff16003200b9ffd1ff1200b9ffecffd2ffb5ff480a5a09950a940bbe0afd0c7d0acc0ad50c06060b00140021021302053f01040047072b00d003c409e80300'),
	(4, 1424870435, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000022cced54250031002b002600010058002710e13ce61e0101051c00393000000314180073d42800002ed2230009061406f00cd5055502e60c490ecc034e0e1a06c406370ed301570d6c005400f00cfb0027015706570d4302e50cc20455010c00490e0000ff069b066a0afb03530e9c0040065d064f010100480e0000fc0697063b08da00500e2000330655065a03a1069006ae060c01faffbdffccff3e000000ccff05003d00ccffc4ff0600c9ff620ace095c0af109af0a890cac0a640cbb02df0d0c000c0021021302053e0104005d072c00cf03c209e90300'),
	(30, 1424870695, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000026cded5425002e002a002700010057008d10e13c491e01aa391c003d3000001d14180072d4280000caec2300fe050e06f50cde053c02e60c540ec303550e3f06c0063f0ed301600d72004e00ef0c05011f014e06540d3602e80cab046a0a5902530e5d0016064d065f010000570e0300c4068a06780a6803520e80006b066a0644010000580e01002007a7065a03a0069106a8060c01e4ff3100c2ffc7ffe7ffc4ff1c00c8ffc2ff38001e00c0ffb90af20c9f0acb0b4d0a72096f0a9c0a15000d002f089b0b21021302053e01040053072b00d003c109e80300'),
	(56, 1424870955, 0, '\xa2a868aca4a66086a240404040e103f000000000000003000000002aceed54250033002d00270001005700ed10e13cda1d01f86d1c00423000003714190072d428000066072400fe050e06f40c08065502e50c530eb803530e3d06bd063c0ecc01590d70004e00f30c02011e015706520d3602e40cab04510107005a0e02002207a706650a2402510e5500a7067d064e010000580e00008d067706690a8003520e8a000e064e065a039e068d06ae060c012d00e0ffb9ff19003100b9ffd6ff1800baffeaffd5ffb5ff490a4f09910a5b0bc70a030d880aff0a280c42071200ffff21021302053f01040054072d00d003c409e90300'),
	(5, 1424870445, 0, '\xa2a868aca4a66086a240404040e103f000000000000003000000002ccced5425002f0028002600010057002c10e13c6b1e011d071c00393000000414180071d428000034d323000a061a06f30cf4053a02df0c540eb7034f0e1206c306380ed7015f0d73005200f30c060125015a06550d4202e70cd1044d010000500e0300f5069806700a0a04570e9d003006540647010000500e020001079a06820460004e0e120042065c065a03a7069206b0060c01f5ffbeffcbff3d00f7ffcbff0d003c00caffc4ff0f00c7ff610a040a590ab309ad0a630cb10aa00c5601120e0a00120021021302053e01040055072c00d103c409ea0300'),
	(31, 1424870705, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000030cded54250030002a002700010057009210e13c4d1e01e23a1c003e3000001e14190071d4280000d0ed230001061706f00cc3054002e40c510ea203530e3e06c0063c0ecb01610d70005600ee0c00011b014f064d0d3b02ec0c84045e0af201540e51001a06540654010000520e0000d5068f06750a8a03560e8c0060065a0652010000530e03001e07a1065a03a0068e06ad060c01e8ff3400c1ffc5ffecffc2ff1800c4ffc1ff3b001b00bfffb30adc0ca00a020c4d0a8009770a6e0a13001900f106610c21021302053e0104004f077a00d403c309e90300'),
	(57, 1424870965, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000034ceed54250032002e00270002005700ef10e13c3f1e0125701c00423000003814190070d42800006c082400fc050806f10ce2054c02e20c580ece03560e3d06bd06400ed301620d6f004a00ee0c02011f015b064f0d2b02e40c38044b010100520e00002907a5066f0a7d02550e5f009c0672064f010800590e0200a00676067d0a4803510e820012064a065a039d068b06a9060c012800dcffb9ff1d002c00b9ffd8ff1d00b6ffe5ffd9ffb5ff490a5009880a2a0bc70a0a0d840a300b490b8c0807000d0021021302053f01040050072800d103c209e70300'),
	(6, 1424870455, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000036cced542500300029002600010058002f10e13c311e01b3081c00393000000514180070d42800003ad4230006061b06f20ce8054402dd0c4f0ebf03500efb05c3063a0ed0015c0d6a004b00ed0c09011f014f064c0d5102e40cdc04f10110004f0e0400ec069406750a1a044f0e9e002906510648010000520e00000b079e065b010000560e000047065f065a03a2069306b2060c01eeffbfffcaff3a00f3ffcbff14003a00caffc4ff1300c7ff680a160a610ab309a70a3e0cac0aac0c1400250e58000d0021021302053e01040053072a00d203c409ea0300'),
	(32, 1424870715, 0, '\xa2a868aca4a66086a240404040e103f000000000000003000000003acded5425002c002b002700010057009510e13cdc1d015c3d1c003e3000001f14190072d4280000d6ee230004061506f20c13064702e30c4d0eac034e0e3106c006370ec501620d73004d00ed0c0301280150064f0d3402eb0cc1046f0a9f01490e3c002206530650010000510e0100e5069606690acf03470e930050066706520104004f0e03001a07a0065a039e068e06ae060c01eeff3700c0ffc4fff3ffc2ff1300c2ffc0ff3d001300beffb30ab00ca70a180c450a94096a0a300a0c000e009505050d21021302053e0104004e077900d903c309ea0300'),
	(58, 1424870975, 0, '\xa2a868aca4a66086a240404040e103f000000000000003000000003eceed54250031002b00270002005700f110e13c211e017a711c00423000003914190071d428000072092400fa050d06f30c0d063b02e70c4e0ebc034f0e4106bd06380ed201640d6f005400ec0cf7001f015706530d2002e60ca00444010000530e00002b07a306780ace02570e6c008e0674064b010000530e0200ab067b06720a04034f0e750016064a065a039e068806ab060c012500daffb7ff20002900b8ffdcff2000b7ffdfffdeffb4ff500a6509830aec0abe0a030d910a650b620aa8091900120021021302053f01040059072800d303c109e70300'),
	(7, 1424870465, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000040cced5425002f0029002600020058003310e13c0d1e01820a1c003a3000000614180071d428000040d5230006061806f10cd9053d02df0c520eaf03520e1206c3063c0ebb01640d6d005400ea0c010121015206520d3802e90c9004bf058800510e1600de068d06700af9034d0e9e002506490649010000580e040019079e0652010000490e0000520662065a03a3068e06b2060c01e9ffc1ffcaff3900ecffcbff19003800caffc8ff1800c8ff6c0a530a5e0a8a099d0a090cb60ade0c0b00030ec3011e0021021302053e0104005b072a00d003c109e90300'),
	(33, 1424870725, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000044cded54250030002b002700010057009a10e13c911e01bf3f1c003e300000201419006fd4280000dcef230002061406ef0c04064f02e50c500ecd034e0e2806c006380ec6015d0d72005200ec0cfc001c0153064f0d1102eb0ca904700a2f01470e2f0026065206530100004e0e0200ea069206630aeb03570e99004506550649010700550e04000f079d065a039d068f06b1060c01f3ff3600c1ffc3fff8ffc1ff0d00c3ffc0ff3e000c00bcffac0ab00ca60a410c530ab1096d0a240a180010003104880d21021302053e01040056077d00dd03c209ea0300'),
	(59, 1424870985, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000048ceed5425002e002c00270001005700f510e13c8b1e01c4721c00423000003a14190073d4280000780a2400fa050d06ee0cfb054802e40c540edd03560e4906bd063f0ecc015e0d6e005100ec0c09011d015a064b0d2502e50ccc0450010000540e00002107a206690a1803530e77007b066f064b010000580e0100b6068506710aa0025b0e6a00110645065a039c068b06a7060c012300d8ffb6ff24002500b9ffe0ff2400b8ffddffe1ffb5ff530a5a097a0ab20aca0a010d920a9f0b4609ba0a1100080021021302053f01040058072800cf03c109e70300'),
	(8, 1424870475, 0, '\xa2a868aca4a66086a240404040e103f000000000000003000000004acced54250038002a002600010057003710e13ca81d01360d1c003a3000000714180071d428000046d6230006061206f60cf2054c02e50c500eb7034e0e2706c306380ecb01610d69005000ee0c050121015506530d3602ec0c7a049109e100530e2100d1068906830a0304460e9f0019064f06460100004d0e01001a07a00650010000450e0000630669065a03a1069206af060c01e3ffc5ffc9ff3700e6ffcaff1e003500c9ffcbff2000c7ff6d0a730a520a81099d0aed0bb40aed0c0c00c20d3a03050021021302053e01040057072d00d103c409e80300'),
	(34, 1424870735, 0, '\xa2a868aca4a66086a240404040e103f000000000000003000000004ecded54250039002a002700010058009e10e13c121e01bd411c003e3000002114190072d4280000e2f0230003060f06f00c13064802df0c570ea303530e1b06c0063d0eba01620d6c005500eb0cfb001b015a064f0d0d02eb0cab045508d4005b0e1e00390659064d010000560e0100fe069406770a07044f0e9f003c065406490100004e0e000001079f065a03a1069006ac060c01faff3800bfffc3ffffffc1ff0800c0ffc1ff3e000800bdffaf0a8b0caa0a710c590ad709590af909ffff0a00cb02ed0d21021302053e01040059077700e203c309ea0300'),
	(60, 1424870995, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000052ceed54250031002d00270001005700f910e13c591e0145741c00423000003b14190073d42800007e0b2400fb051006f00c16065102e50c530eb603530e3a06bd063c0edd01610d6e004d00ee0cfd001f015106500d3f02eb0c9b0449010000500e00001d07a906710a5b034e0e84006d066e0655010000540e0100c0068306720a65024c0e5c00190652065a039e068e06ac060c011d00d1ffb6ff27001f00b7ffe4ff2500b8ffdaffe6ffb4ff4b0a7c096f0a900abb0ada0c940ab50b2108970b1300130021021302053f01040055072a00d003c209e90300'),
	(9, 1424870485, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000054cced542500260029002600020057003c10e13c921d01fd0e1c003a3000000814180071d42800004cd7230008061706ec0cf6054602e60c530ec503520e3706c3063c0ec4015e0d70005500f00c0b011a015c064f0d2002ec0c9b04650a60015b0e3700c4068606650add034b0e980012064706530100004e0e01001d07a40658010700510e000074066b065a03a5069306b0060c01dcffc9ffc9ff3300e1ffc9ff23003200c9ffcfff2700c5ff6f0aa40a470a63099f0aaa0bc00afe0c0e00630d9e040a0021021302053e0104005e072b00d103c109ea0300'),
	(35, 1424870745, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000058cded5425002a002b00270001005700a110e13cfc1d0194431c003e3000002214190072d4280000e8f12300ff051106f00cef053a02e70c4a0ebd034a0e0b06c006330ec501580d72004d00eb0c0e0123015106570d1e02e90c7a0488046000510e0d003d06570643010000510e000002079f067b0a1804410e9c0034065106440100004a0e0300f70691065a03a2068f06ad060c0101003800c0ffc3ff0100c2ff0200c3ffc1ff3e000200bdffb10a6b0cb00a970c560af009680ac30912000e003f011c0e21021302053e01040050077700e903c209ea0300'),
	(10, 1424870495, 0, '\xa2a868aca4a66086a240404040e103f000000000000003000000005ecced54250029002a002600010058004010e13c4c1e01d8111c003a3000000914180073d428000052d8230005061506ee0c03065502e60c520eba03500e3706c306390eda015f0d70005100f30cfd0029015106520d3f02e70ca804680ac601510e4400b4068706710ab003510e93000d064c0658010e004e0e00002707a60648010000460e00007f066b065a03a3068f06af060c01d8ffcaffc8ff2f00d9ffc9ff2a002e00c9ffd1ff2b00c6ff760ad90a520a62098f0a940bbc0a010d0d00cd0c0006160021021302053e01040053072800d103c209e80300'),
	(36, 1424870755, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000062cded54250033002c00270002005700a410e13c0b1e01a5451c003e3000002314190070d4280000eef22300fe051306ef0cd3054b02e50c560e9903520e0306c0063b0ecc015f0d6f004e00f10cfc0024015506500d5102e20c8a0452010700550e000048065f06440100004d0e00000907a106760a0204520ea30026065306f7011800530e0700eb068e065a03a3068a06aa060c0106003700c0ffc3ff0900c0fffcffc2ffc0ff3e00fdffbcff9b0a450cb70abc0c660a1a0a580ab2094800060018002b0e21021302053f01040056077900ec03c309e90300'),
	(11, 1424870505, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000068cced5425002a0029002600010057004210e13c6f1e0144141c003a3000000a14180073d428000058d9230008061506f40cd2053f02e40c550eb403530e3b06c3063d0ec2015c0d74005000ef0c0c01190159064c0d5d02e40c4f04780a1202500e5100ab067c066a0a6f03520e8b0011064a064d010100540e01002507a9064c010f00540e0200950674065a03a4069006b0060c01d4ffd0ffcaff2800d5ffcaff2e002a00c9ffd7ff2f00c7ff850a030b4f0a4909920a590bbf0a070d11001f0c52070d0021021302053e01040060072b00cf03c409e90300'),
	(37, 1424870765, 0, '\xa2a868aca4a66086a240404040e103f000000000000003000000006ccded54250035002b00270001005700a710e13c5e1e016d481c003f3000002414190071d4280000f4f3230001061606ec0cdc054002e10c510eb703510e1006c0063a0ec0015b0d6e005200ee0c03012a015506510d1902eb0cd00442010000560e02005a065e065d010000510e000014079f066e0a0d04560e9d001d065406c40580004d0e1500d7068c065a03a1068a06a9060c010b003500c0ffc5ff0f00c1fff7ffc2ffbfff3c00f7ffbcff980a170cc10ad60c6b0a5c0a4f0a9809d40105000400040e21021302053f0104005d072b00d003c009e90300'),
	(12, 1424870515, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000072cced5425002c0029002600010057004610e13cef1e01c1161c003a3000000b14180071d42800005eda230006061206f20cfb054b02e70c4e0ec5034e0e3c06c306370ede015b0d6e004c00f30c0e0123015306530d3802e80cc0046d0a7f02530e61009c067406680a42034d0e80000a064606470100004e0e02002807a7064e0100004f0e00009e0677065a03a6068f06b2060c01ceffd5ffc9ff2600d1ffcaff33002400c8ffddff3300c7ff890a360b490a4709900a220bb50a0a0d0d004c0b8d08050021021302053e0104005a072a00ce03c209e90300'),
	(38, 1424870775, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000076cded54250029002c00270001005700a910e13c9d1d015f4a1c003f3000002514190073d4280000faf4230003061406ee0ce5054b02e40c4b0eb4034d0e2106c006360ec9015f0d6d005300e90cff00260157064e0d2a02ed0c9604480109004d0e00006806670651010000450e00001c07a4066a0a05044d0e9f00120646068b09ec00460e2400d20688065a039f068b06ab060c0110003200c0ffc5ff1400c0ffefffc6ffc0ff3c00f3ffbbffa20aee0bbd0aef0c6f0a700a520a7e093c0310001000d10d21021302053f01040050072700d103c409ea0300'),
	(13, 1424870525, 0, '\xa2a868aca4a66086a240404040e103f000000000000003000000007ccced542500280029002600020057004b10e13c0e1e01ca171c003b3000000c14180074d428000064db230007061906ee0cdd054602e00c4e0ead03530e4506c2063c0ed1015d0d6d004e00f10c070129015406550d1f02e70c49047b0ac402560e69008b0672066a0af8024d0e740012064c06430108004f0e00003007a9064d010000500e0000ae0681065a03a5069106b0060c01cbffd9ffc7ff2000ceffc8ff37002100c8ffe0ff3700c4ff900a670b4f0a5509830af20ab80a070d1600570aa2090e0021021302053e01040051072c00d003c209e90300'),
	(39, 1424870785, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000080cded54250027002900270001005700ae10e13cbd1e01f04c1c003f300000261419006fd428000000f6230001061006ee0c11064502e30c4f0eba03510e3206bf063a0ec1015c0d6f004e00f20c070130015306500d4c02e80c8a04550100004c0e000073066d065b010000530e00002207a706670af103480e960019064e06720a48014a0e3700c60687065a03a4069006ae060c0117003200bcffc9ff1900c0ffebffc8ffbfff3800ebffbbff9d0abb0bbf0aeb0c7b0ab50a4e0a6209ae0414001a00520d21021302053f01040055072800ce03c009eb0300'),
	(14, 1424870535, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000086cced5425002d002b002600010057005010e13c5b1e01c21a1c003b3000000d14180072d42800006adc23000b061406f20ce5054202e00c500eb6034f0e4606c206390ecb015e0d6e005400eb0c030129015b06540d5e02e50c8d04780a17034f0e790079066e066b0ac402490e680012064e06600106004a0e00002607a10659010700540e0100ba0688065a03a4069206b3060c01c9ffe0ffc6ff1b00c9ffc9ff39001c00c7ffe5ff3900c4ff900a9e0b490a58097d0acb0abb0aee0c0b004709b30a110021021302053e0104005c072c00d003c009e90300'),
	(40, 1424870795, 0, '\xa2a868aca4a66086a240404040e103f000000000000003000000008acded54250037002a00270002005700b310e13ca71e01644e1c003f3000002714190072d428000006f72300fd051006ef0ce5054102e30c4f0ea4034f0e3906bf06380ed2015b0d70004f00f10c060128015406530d4902ed0c990457010000500e030081066a065d010000480e01002607a2066f0aa8034c0e90000f064906750ab801500e4500b90681065a039f068b06ac060c011b002d00bcffcaff1e00bfffe6ffcaffbfff3400e7ffbbff880a900bc10a000d780ada0a4d0a6309050610001400dd0c21021302053f01040054072900ce03c009e70300'),
	(15, 1424870545, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000090cced5425002d002a002600010057005310e13c8b1e01cf1c1c003b3000000e14180073d428000070dd230008061906eb0cf2054802e30c500ec103530e3e06c2063c0ec9015e0d72005200f20c060127014e06510d5d02ec0c73046c0a5503540e83006f066a066e0a5402500e5c000f064c0649010000560e020021079f0648010e004f0e0200cb0681065a03a1068f06ad060c01c7ffe4ffc6ff1500c9ffc8ff3c001500c7ffebff3c00c3ff990ad10b530a6209720a940ac00aee0c05002a089f0b0c0021021302053e01040054072a00d003c209e90300'),
	(41, 1424870805, 0, '\xa2a868aca4a66086a240404040e103f0000000000000030000000094cded5425002e002b00270001005700b510e13c9b1e0156501c003f3000002814190074d42800000cf8230003061206ed0ce4054502e30c4e0eac034f0e3806bf06390ece015d0d71005100ec0c0a012a015406550d1d02ec0c9d044a010000490e00008e06740659010300540e00002207a006640a8f03520e860014064606780a2a02520e5000aa0679065a03a0068d06a9060c011f002c00bdffceff2200beffe2ffcdffbdff3200e3ffbaff8d0a4f0bb40a0a0d7e0a0b0b4a0a5f094907070003002b0c21021302053f01040051072b00d103c309e90300'),
	(16, 1424870555, 0, '\xa2a868aca4a66086a240404040e103f000000000000003000000009acced54250027002b002600020057005510e13c371e01a91e1c003b3000000f14180074d428000076de230009061706ee0ce4054802e20c4e0eb0034f0e4306c206390eda01600d6d005200f30c060125015706500d3202ef0c7e046e0a9d034d0e8b005d0666066a0af0014d0e4d001a06550653010000580e00001e07a1065c0105004e0e0100da0687065a03a0069106ad060c01c3ffeaffc5ff0f00c7ffc8ff3e000e00c6fff1ff3e00c3ff9f0afc0b570a9009700a5e0ab50ada0c0a00da06660c190021021302053e01040056072900ce03c109e80300'),
	(42, 1424870815, 0, '\xa2a868aca4a66086a240404040e103f000000000000003000000009ecded54250026002c00270002005700b810e13cc31d018c521c003f3000002914190071d428000012f92300ff051106f00ce9054102e10c4f0ea203510e3906bf063a0ec7015d0d6c005100ed0cfb001a015a06570d3102e90c690449010000500e02009b067c064a0100004d0e00002907a306710a4303540e82000f0648066c0a7c02500e6000960674065a03a3068906ab060c0124002600bdffd1ff2700bfffddffd1ffbdff2f00deffbbff8d0a210bbb0a030d890a4a0b540a55098a08080002004b0b21021302053f01040053072800ce03c109e80300'),
	(17, 1424870565, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000a4cced54250039002c002600010057005a10e13ca01e0182211c003b3000001014180073d42800007cdf230006061706f10c01063a02e10c4f0ebf034f0e2a06c206390ed101590d6b005200ee0c0901260157064c0d2402ec0cb304710aca03490e910055066206770a9401520e4000240649064d010300530e000014079b064c011600560e0200df0690065a03a2068d06b3060c01c2ffefffc6ff0800c4ffc7ff3e000900c7fff7ff4000c4ffa30a340c600a9109730a460ab90ad90c02008f05ff0c1a0021021302053e01040050072c00ce03c309ea0300'),
	(43, 1424870825, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000a8cded5425002a002c00270002005700bc10e13c131e0101551c00403000002a14190076d428000018fa2300fb050d06f00cf0053d02e20c500ec203520e3d06bf063b0eca01550d6f005000ec0c080118015106520d2c02e80c8e04560100005c0e0000a9067f0640010000560e01002a07a806670a11034f0e78000e064606640abe024f0e6e008a0676065a03a1068a06aa060c0127002400bdffd7ff2b00beffdaffd6ffbbff2c00d9ffbaff830aee0ab70a0c0d8e0a710b5a0a6009b209150012005e0a21021302053f01040058072d00d003bf09e90300'),
	(18, 1424870575, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000aecced54250029002c002600010057005e10e13c7b1e010f231c003b3000001114180075d428000082e0230005061606f10c21066102e20c4a0eb4034c0e2706c206360ecb01620d6a005600f20c0601230153064e0d4402e70cd2046a0afd034b0e980044065d06690a3c01470e30002d065806510106004c0e030005079c06470100004b0e0000f00693065a03a2069606ae060c01bffff7ffc6ff0400c6ffc7ff40000400c7fffdff4200c3ffb30a390c530ab209660a0a0ab60aab0c09002804860d110021021302053e01040056072700cf03c109e90300'),
	(44, 1424870835, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000b2cded54250036002b00270001005700bf10e13cfd1d01a1561c00403000002b14190072d42800001efb2300fe050d06f00cd1054f02e20c520e9203520e4006bf063b0ecf015d0d6f004a00ee0c0001200153064f0d4f02ea0c920449010b004a0e0200b80681064a010000560e00002207af067b0abe024d0e680011064806730a1a03480e7c007b066e065a03a0068f06ad060c012c002000bdffd9ff2f00beffd6ffdbffbdff2700d6ffbaff7a0ab90ac50af90c9f0aa50b4c0a5109b80a0a000b00400921021302053f0104004c072800d203c509ea0300'),
	(19, 1424870585, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000b8cced54250036002a002600020057006210e13c481e01fd241c003c3000001214180071d428000088e1230005061506ef0cde053702e50c4d0eab03500e2206c206390ec201600d72004c00e90cff0022015a06510d3702e90c9304710afd03530e9b0039065c064308cf00540e200032065506580100004e0e0000ff069c065d010a00540e0000f70698065a03a1068e06b2060c01c1fffcffc6fffeffc5ffc5ff4000fcffc5ff03004100c5ffa90a630c610ade095f0afa09ae0a920c0f00c302f10d0e0021021302053e0104005b072800d003c209e80300'),
	(45, 1424870845, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000bccded54250026002a00270001005700c410e13c2e1e016f581c00403000002c14190073d428000024fc2300fc050f06f20c0f064702df0c540ea503510e3c06bf063a0ecf01610d70005600eb0c04012a015806520d4802e70c6e044a0100004b0e0000ca068e0641010b004d0e00001e079e066f0a6002540e5b001b064d06620a6e03560e84006e0667065a03a0068f06af060c012f001a00bbffdfff3100bdffd3ffdfffbdff2000d4ffb9ff6a0a8f0abd0ae80c980ac20b4e0a6e098b0b100014001d0821021302053f01040056072900d003c409e90300'),
	(20, 1424870595, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000c2cced542500380029002600010057006410e13cb51d0167261c003c3000001314180072d42800008ee2230004061906f00c02064702e30c530eb203510e0b06c2063a0ec601600d6d005200ed0c0f011f015906550d0d02e60cb8047f0a27044a0ea0002e0655066e0452005d0e0d003e0658064b010000540e0000f706970655010800510e010002079b065a039f068e06b1060c01c3ff0400c5fff7ffc5ffc7ff4000f5ffc6ff0a004100c1ffb30a8d0c660aef09600abf09a40a790c0f003e01230e250021021302053e0104005e072700d103c609e80300'),
	(46, 1424870855, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000c6cded5425002b002c00270001005700c610e13c851e01ac591c00403000002d14190073d42800002afd2300fc050d06ee0ce2054a02df0c540eac034f0e2f06bf06380ecb015e0d69005200ed0c0201230157064c0d2102ec0c84044e010000550e0000ce068c06410106004e0e00001b079f06730a0b024b0e4d001a064906630a9e03480e8f005c0666065a039e068906ab060c0130001600bdffe4ff3400beffd2ffe4ffbbff1d00d0ffb9ff700a6e0abe0ae10c9b0af40b4e0a8d09630c10001500e70621021302053f01040059072c00d103c109e90300'),
	(21, 1424870605, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000cccced5425002b002b002600010058006910e13c1f1e01cd281c003c3000001414180071d428000094e3230007061106f10cf1053d02df0c4c0eb6034c0e0c06c206350ed8015f0d70005300ee0c040124015006510d3a02eb0cb404620a16044e0e9d0022065306540108004d0e000049065f06e7011c004d0e0000ed0693064f010300520e000009079e065a03a0069106b1060c01c3ff0a00c5fff2ffc6ffc6ff3f00f0ffc5ff0f003f00c1ffad0ac40c610a0e0a4f0ab409a90a4d0c150016002f0e460021021302053e01040059072a00d003c209e90300'),
	(47, 1424870865, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000d0cded5425002f002b00270001005700c910e13c8b1e010b5c1c00403000002e14190073d428000030fe2300ff050e06f30cf8053a02e30c530eb803500e3706be06390ede015f0d69005100ed0c0d012c0153064f0d2302e10c97045d0108004b0e0100df068c0648010000530e02001407a006770aa701550e3d0024064f06660aca034d0e940053065f065a03a1068b06ae060c0133001100bbffe9ff3600bdffcfffe9ffbcff1500cfffb7ff680a3f0abc0ac80cab0a1f0c480aa209030d1b000b008f0521021302053f01040052072800cf03c309e90300'),
	(22, 1424870615, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000d6cced542500280029002600010057006e10e13c071f01312b1c003c3000001514180072d42800009ae4230005061506ef0cfe054502df0c4c0eb2034b0e1306c106350eca015e0d6c005100eb0c0001230157064d0d4102e70ca204740a11044d0ea000250654063a0100004e0e010055066606c7058400480e1400dd06920641010000510e01000e07a5065a03a2069106b0060c01c4ff0e00c6ffecffc8ffc6ff3d00ebffc4ff16003e00c1ffbf0ada0c650a450a520a8a09a10a170c11001600130ec80121021302053e0104004e072600d003c309ea0300'),
	(48, 1424870875, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000dacded5425002e002c00270001005700ce10e13c751e01a45d1c00403000002f14190070d428000036ff2300fc051006ee0ce7053b02e20c510e9803520e2906be063b0ec9015c0d73005600e60c0e012e015606520d0e02e90ca2044c010b00560e0000ec06960644010300540e01000c079d06660a33014e0e31002f065806670af603520e9a00400658065a039d068f06ad060c0135000a00bbfff0ff3700bcffceffedffbcff1200cdffb8ff5f0a080ab30ab30cab0a560c530ab309840d0c0013001d0421021302053f01040058072b00cf03c109eb0300'),
	(23, 1424870625, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000e0cced54250030002b002600020057007310e13c5c1e01f22d1c003c3000001614180075d4280000a0e5230004061106ee0cfc054702e60c560ec603510e2006c1063b0ed3015a0d6c004c00f00cfd0021015b06500d3102e40c6f04730af703520e9c001c0647064c0100004e0e000069066a068b09ed00520e2200cc06870647010000510e01001d07a3065a03a0069406ab060c01c5ff1400c5ffe6ffcaffc5ff3a00e4ffc3ff1c003a00c0ffc20ae00c640a780a5e0a7e099e0aeb0b08001b00c40d4d0321021302053e0104004f072600d003c509e90300'),
	(49, 1424870885, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000e4cded5425002b002b00270001005800d310e13c6b1e01b85f1c00413000003014190073d42800003c002400fb051206f30cc7054902e00c520eaf03500e2106be063a0ed001600d6c005000ee0c0d011d015506500d4302ec0c9c04480100004e0e0000f9069c064c011600530e0000030799065308c800550e1b0036065006770afe034c0e9c003c0651065a039e068f06af060c0135000600bbfff3ff3800bdffcdfff4ffbbff0c00cdffb8ff6a0afe09b20a970cb50a6c0c640ad809e00d0a001700bf0221021302053f01040053072800d103c109ea0300'),
	(24, 1424870635, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000eacced5425002f002a002600010057007610e13c611e012b301c003c3000001714180070d4280000a6e6230006061406e90cdf052f02e60c510e9c03510e3006c1063a0ec8015a0d6e004c00ee0c05012e015806540d5102e90ca304630add03580e930014064c0647010300530e010075066906750a4f014b0e3500c406880646010000520e03001e07ab065a03a2068f06ac060c01caff1c00c4ffdfffccffc5ff3a00deffc5ff20003900c1ffb30aef0c790a8f0a4f0a6509940aaf0b05001500590da40421021302053e01040054072a00cf03c309e80300'),
	(50, 1424870895, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000eecded5425002d002c00270002005700d710e13c7b1e01aa621c00413000003114190072d42800004201240001061006ef0cf3053a02df0c4e0ea6034f0e0e06be06380ecc01610d67005700ef0c00011e0153064a0d2502eb0c91045a0100004e0e000007079c0641010500500e0000f6069906850463004c0e0d003f065806680a1d04510ea300340653065a039f068906aa060c013500ffffbbfffbff3800bcffcdfff9ffbbff0700ccffb6ff570add09a50a7a0ca80a9f0c690ae309220e030000004c0121021302053f0104005a072700cd03c309e90300'),
	(25, 1424870645, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000f4cced5425002f002c002600020058007a10e13ca61e0174311c003d3000001814180073d4280000ace7230003061306f30cf1054502e10c4e0ea1034f0e2f06c106380ed601650d65004f00ee0c060119015d064b0d5302e50ca704610ab7034f0e910013064706510106004d0e0000830668066f0ac001510e4000b30680064d010b004b0e00002e07a5065a03a1069106b0060c01ccff2000c4ffdcffceffc5ff3500dbffc5ff28003600c1ffbf0afe0c6c0aca0a4d0a6f09940a8a0b0a000c00d10c030621021302053e01040057072c00d003c009ea0300'),
	(51, 1424870905, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000f8cded54250034002b00270002005700db10e13c9c1e0143641c00413000003214190071d428000048022400fe050e06f20cf0053e02e30c4e0ebf034f0e0506be06380ece015d0d6e004e00ef0cfd0025014e06510d3002ed0cbf044e011600520e00000c079d06fa010a00520e0200ea06950646010000500e01004a065c06600a2904500ea200290656065a03a1068e06ab060c013600fcffb9ffffff3900bcffccff0000baff0300ccffb6ff4f0aa9099f0a4c0cba0a9b0c610a1e0a2c0e5b0005001b0021021302053f0104004d072900d003c109e80300'),
	(26, 1424870655, 0, '\xa2a868aca4a66086a240404040e103f00000000000000300000000fecced542500270028002700010057007d10e13ca81e0165331c003d3000001914180070d4280000b2e8230004060f06f50cc2054602e00c510eab034d0e3406c106370ed0015d0d74005100ee0c0b0128015206540d3202ea0cd304660a6e03500e870010064d064e010200490e04008d067a06700a3302490e5000a9067a064e010000460e02002007ad065a03a3069106ac060c01d0ff2300c3ffd6ffd3ffc4ff3100d6ffc4ff29003100c0ffc70af70c860a060b490a52098a0a5b0b150007001f0c470721021302053e0104004e072b00d003c209e90300'),
	(121, 1425043204, 1, '\xa2a868aca4a66086a240404040e103f00000000000000300000000046ff05425002c0028002600010057001c10e13c381e0156fe1b00393000000014180071d42800001ccf230007061e06ec0cf3053e02e50c540ec103540e3506c4063d0eda015d0d6c005000ea0cff001f015306570d3802ed0cab04460100004e0e04001b07a506660aa303530e8c006006600655010700570e0000d5068606710a0a02540e4d0015064d065a03a6069506ad060c010e00bdffccff3c001100cdfff2ff3c00cdffc6fff4ffc9ff550a8a09720a750abb0ad20ca20af70bd906550c2100130021021302053e0104004f072b00d003c409e80300'),
	(122, 1425043215, 1, '\xa2a868aca4a66086a240404040e103f000000000000003000000000f6ff0542500320027002600010057001f10e13ccc1d017d001c00393000000114180073d428000022d0230007061406f50cef053902df0c510ea503530e3406c4063c0ed201600d6c004a00f10c0401270158064d0d3902e80c07054e0103004a0e0000130798066c0ab9035d0e93004b065e0646010e00520e0000e2068a06690aa101520e43002a064d065a03a3069306af060c010900bdffcdff3d000b00ccfffaff3c00cbffc3fffaffc9ff4f0aa809750a320ab50ac00ca20a240c80050c0d20000a0021021302053e01040058072b00cf03c109ea0300'),
	(123, 1425043226, 1, '\xa2a868aca4a66086a240404040e103f000000000000003000000001a6ff054250038002a002600010057002210e13c3a1e01d3021c00393000000214180071d428000028d1230006061606ec0cdf053602e00c500eb803500e2a06c406390ec9015a0d6e005300e90cf500190154064b0d4302e80c9304430100004e0e02000e079e067a0ae0034e0e990046065a0648010000500e0000ed069106680a2b01510e2e00300650065a03a5068d06b0060c010200bcffccff3d000500ceff01003b00cbffc4ff0000c8ff600a9d09630a200ab20aab0ca50a440c3c04860d0c00030021021302053e01040056072a00d103c209e90300');


--
-- Data for Name: hour_beacons; Type: TABLE DATA; Schema: vorsta; Owner: -
--

INSERT INTO vorsta.hour_beacons VALUES
	(395797, '{1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60}', '{1424870405,1424870415,1424870425,1424870435,1424870445,1424870455,1424870465,1424870475,1424870485,1424870495,1424870505,1424870515,1424870525,1424870535,1424870545,1424870555,1424870565,1424870575,1424870585,1424870595,1424870605,1424870615,1424870625,1424870635,1424870645,1424870655,1424870665,1424870675,1424870685,1424870695,1424870705,1424870715,1424870725,1424870735,1424870745,1424870755,1424870765,1424870775,1424870785,1424870795,1424870805,1424870815,1424870825,1424870835,1424870845,1424870855,1424870865,1424870875,1424870885,1424870895,1424870905,1424870915,1424870925,1424870935,1424870945,1424870955,1424870965,1424870975,1424870985,1424870995}', '{0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}'),
	(395845, '{121,122,123}', '{1425043204,1425043215,1425043226}', '{1,1,1}');


--
-- Data for Name: hour_values; Type: TABLE DATA; Schema: vorsta; Owner: -
--

INSERT INTO vorsta.hour_values VALUES
	(0, 395797, '{1424870404,1424870414,1424870424,1424870434,1424870444,1424870454,1424870464,1424870474,1424870484,1424870494,1424870504,1424870514,1424870524,1424870534,1424870544,1424870554,1424870564,1424870574,1424870584,1424870594,1424870604,1424870614,1424870624,1424870634,1424870644,1424870654,1424870664,1424870674,1424870684,1424870694,1424870704,1424870714,1424870724,1424870734,1424870744,1424870754,1424870764,1424870774,1424870784,1424870794,1424870804,1424870814,1424870824,1424870834,1424870844,1424870854,1424870864,1424870874,1424870884,1424870894,1424870904,1424870914,1424870924,1424870934,1424870944,1424870954,1424870964,1424870974,1424870984,1424870994}'),
	(1, 395797, '{37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37,37}'),
	(2, 395797, '{0.44,0.5,0.56,0.49,0.47,0.48,0.47,0.56,0.38,0.41,0.42,0.44,0.4,0.45,0.45,0.39,0.57,0.41,0.54,0.56,0.43,0.4,0.48,0.47,0.47,0.39,0.53,0.42,0.34,0.46,0.48,0.44,0.48,0.57,0.42,0.51,0.53,0.41,0.39,0.55,0.46,0.38,0.42,0.54,0.38,0.43,0.47,0.46,0.43,0.45,0.52,0.41,0.45,0.47,0.45,0.51,0.5,0.49,0.46,0.49}'),
	(3, 395797, '{0.4,0.39,0.42,0.43,0.4,0.41,0.41,0.42,0.41,0.42,0.41,0.41,0.41,0.43,0.42,0.43,0.44,0.44,0.42,0.41,0.43,0.41,0.43,0.42,0.44,0.4,0.42,0.42,0.42,0.42,0.42,0.43,0.43,0.42,0.43,0.44,0.43,0.44,0.41,0.42,0.43,0.44,0.44,0.43,0.42,0.44,0.43,0.44,0.43,0.44,0.43,0.45,0.44,0.43,0.43,0.45,0.46,0.43,0.44,0.45}'),
	(4, 395797, '{0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.38,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39,0.39}'),
	(5, 395797, '{1,1,1,1,1,1,2,1,2,1,1,1,2,1,1,2,1,1,2,1,1,1,2,1,2,1,1,1,2,1,1,1,1,1,1,2,1,1,1,2,1,2,2,1,1,1,1,1,1,2,2,1,1,2,2,1,2,2,1,1}'),
	(6, 395797, '{87,87,87,88,87,88,88,87,87,88,87,87,87,87,87,87,87,87,87,87,88,87,87,87,88,87,87,87,87,87,87,87,87,88,87,87,87,87,87,87,87,87,87,87,87,87,87,87,88,87,87,87,87,87,87,87,87,87,87,87}'),
	(7, 395797, '{4124,4127,4130,4135,4140,4143,4147,4151,4156,4160,4162,4166,4171,4176,4179,4181,4186,4190,4194,4196,4201,4206,4211,4214,4218,4221,4225,4229,4234,4237,4242,4245,4250,4254,4257,4260,4263,4265,4270,4275,4277,4280,4284,4287,4292,4294,4297,4302,4307,4311,4315,4318,4323,4328,4331,4333,4335,4337,4341,4345}'),
	(8, 395797, '{62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340,62340}'),
	(9, 395797, '{30944,30512,30952,31640,31148,30916,30772,30368,30280,31024,31164,31676,30776,31084,31276,30940,31360,31212,31008,30420,30844,31772,31088,31108,31384,31392,30324,30860,30836,31012,31028,30576,31300,30792,30704,30764,31096,30324,31476,31388,31340,30476,30796,30708,30904,31252,31276,31188,31148,31212,31344,31300,30904,31084,31088,30568,30972,30852,31276,31076}'),
	(10, 395797, '{1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1}'),
	(11, 395797, '{1834.582,1835.133,1835.731,1836.289,1836.829,1837.235,1837.698,1838.39,1838.845,1839.576,1840.196,1840.833,1841.098,1841.858,1842.383,1842.857,1843.586,1843.983,1844.477,1844.839,1845.453,1846.065,1846.77,1847.339,1847.668,1848.165,1848.624,1848.906,1849.234,1849.77,1850.082,1850.716,1851.327,1851.837,1852.308,1852.837,1853.549,1854.047,1854.704,1855.076,1855.574,1856.14,1856.769,1857.185,1857.647,1857.964,1858.571,1858.98,1859.512,1860.266,1860.675,1861.325,1861.639,1862.013,1862.657,1863.16,1863.717,1864.058,1864.388,1864.773}'),
	(12, 395797, '{12.345,12.345,12.345,12.345,12.345,12.345,12.346,12.346,12.346,12.346,12.346,12.346,12.347,12.347,12.347,12.347,12.347,12.347,12.348,12.348,12.348,12.348,12.348,12.348,12.349,12.349,12.349,12.349,12.349,12.349,12.35,12.35,12.35,12.35,12.35,12.35,12.351,12.351,12.351,12.351,12.351,12.351,12.352,12.352,12.352,12.352,12.352,12.352,12.353,12.353,12.353,12.353,12.353,12.353,12.354,12.354,12.354,12.354,12.354,12.354}'),
	(13, 395797, '{5120,5121,5122,5123,5124,5125,5126,5127,5128,5129,5130,5131,5132,5133,5134,5135,5136,5137,5138,5139,5140,5141,5142,5143,5144,5145,5146,5147,5148,5149,5150,5151,5152,5153,5154,5155,5156,5157,5158,5159,5160,5161,5162,5163,5164,5165,5166,5167,5168,5169,5170,5171,5172,5173,5174,5175,5176,5177,5178,5179}'),
	(11, 395845, '{1834.582,1835.133,1835.731}'),
	(12, 395845, '{12.345,12.345,12.345}'),
	(13, 395845, '{5120,5121,5122}'),
	(14, 395845, '{24,24,24}'),
	(15, 395845, '{113,115,113}'),
	(14, 395797, '{24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,25,25,25,25,25,25,25,25,25,25,25,25,25,25,25,25,25,25,25,25,25,25,25,25,25,25,25,25,25,25}'),
	(15, 395797, '{113,115,113,115,113,112,113,113,113,115,115,113,116,114,115,116,115,117,113,114,113,114,117,112,115,112,114,111,115,114,113,114,111,114,114,112,113,115,111,114,116,113,118,114,115,115,115,112,115,114,113,114,114,114,116,114,112,113,115,115}'),
	(16, 395797, '{10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452,10452}'),
	(17, 395797, '{2346780,2347042,2347304,2347566,2347828,2348090,2348352,2348614,2348876,2349138,2349400,2349662,2349924,2350186,2350448,2350710,2350972,2351234,2351496,2351758,2352020,2352282,2352544,2352806,2353068,2353330,2353592,2353854,2354116,2354378,2354640,2354902,2355164,2355426,2355688,2355950,2356212,2356474,2356736,2356998,2357260,2357522,2357784,2358046,2358308,2358570,2358832,2359094,2359356,2359618,2359880,2360142,2360404,2360666,2360928,2361190,2361452,2361714,2361976,2362238}'),
	(18, 395797, '{27.644645450924145,27.644645450924145,27.730007096083455,27.473907678466276,27.388531549529716,27.730007096083455,27.730007096083455,27.730007096083455,27.559278978657858,27.81536391495547,27.559278978657858,27.730007096083455,27.644645450924145,27.303150591028952,27.559278978657858,27.473907678466276,27.730007096083455,27.81536391495547,27.81536391495547,27.900715908357824,27.644645450924145,27.81536391495547,27.900715908357824,27.730007096083455,27.986063077109293,27.900715908357824,27.900715908357824,28.071405422027965,28.15674294393125,28.41272657972604,28.15674294393125,27.900715908357824,28.071405422027965,27.986063077109293,28.327403521963333,28.41272657972604,28.15674294393125,27.986063077109293,28.15674294393125,28.498044817742993,27.986063077109293,28.327403521963333,28.668666837805176,28.41272657972604,28.58335823683069,28.58335823683069,28.327403521963333,28.58335823683069,28.668666837805176,28.15674294393125,28.41272657972604,28.58335823683069,28.83926958868051,28.327403521963333,28.58335823683069,28.41272657972604,28.58335823683069,28.753970621483177,28.753970621483177,28.668666837805176}'),
	(19, 395797, '{25.679993670725025,26.534504498804154,26.363641061681165,26.534504498804154,26.02185610786296,25.936397764698086,26.192758266894316,26.70534858484052,26.278202084406757,26.449075199539493,26.449075199539493,26.70534858484052,26.10730960832052,26.534504498804154,26.10730960832052,26.278202084406757,26.278202084406757,26.363641061681165,26.449075199539493,26.10730960832052,26.79076337325546,26.449075199539493,26.79076337325546,26.534504498804154,26.619928960297102,26.961578444985662,26.70534858484052,26.534504498804154,26.79076337325546,27.046978729942794,26.278202084406757,26.449075199539493,26.534504498804154,26.961578444985662,26.79076337325546,26.619928960297102,26.363641061681165,26.534504498804154,26.876173326363414,26.876173326363414,26.70534858484052,26.79076337325546,27.1323741820554,27.1323741820554,26.961578444985662,27.1323741820554,27.046978729942794,26.876173326363414,26.70534858484052,26.876173326363414,27.046978729942794,27.1323741820554,26.79076337325546,27.1323741820554,26.70534858484052,27.046978729942794,27.559278978657858,27.1323741820554,27.1323741820554,26.876173326363414}'),
	(20, 395797, '{3.308,3.317,3.308,3.312,3.315,3.314,3.313,3.318,3.308,3.31,3.316,3.314,3.31,3.314,3.307,3.31,3.313,3.313,3.311,3.312,3.313,3.311,3.31,3.305,3.315,3.317,3.311,3.311,3.314,3.317,3.312,3.314,3.311,3.312,3.312,3.311,3.308,3.31,3.31,3.311,3.309,3.312,3.312,3.312,3.314,3.31,3.315,3.31,3.315,3.311,3.314,3.311,3.312,3.314,3.312,3.316,3.313,3.315,3.31,3.312}'),
	(21, 395797, '{152.3,151.9,150.3,149.3,152.4,151.2,149.7,152.2,152.6,153.9,149,153.1,150.1,150.9,152.2,150.8,153.7,156.9,150.2,153.8,152.1,153.4,153.2,150.3,152.1,147.4,152.1,157.5,153.6,150.2,147.5,155.5,154,155.5,151.9,149.1,150,150.9,155.3,150.9,150.8,151.3,152,148.9,155.1,150.6,152.8,151.1,147.9,152.3,152,155.8,153.4,151.9,151.2,154.4,150.6,154.9,153.1,155.8}'),
	(22, 395797, '{57.4,56.9,56.6,59.7,57,58,57.3,58.8,58.2,59.7,57.5,58.7,58.2,57.8,58.4,58.4,57,60.9,56.7,58.3,57.3,58.1,58.3,55.9,58.1,58.2,58.1,60,58.3,57.2,57.6,58.3,59.1,58.4,57,58.7,57.6,58.7,58.1,57.7,58.1,57.7,57.3,59.1,58.3,58.6,57,57.1,58.5,57,57.4,58.6,58.3,58.6,58.6,59.7,58.8,57.1,58.4,59.3}'),
	(23, 395797, '{3.301,3.295,3.296,3.302,3.295,3.293,3.295,3.301,3.302,3.302,3.3,3.303,3.296,3.296,3.299,3.298,3.297,3.298,3.301,3.299,3.295,3.295,3.302,3.302,3.297,3.296,3.302,3.298,3.292,3.302,3.3,3.299,3.301,3.295,3.303,3.301,3.297,3.3,3.299,3.299,3.299,3.297,3.298,3.298,3.295,3.295,3.299,3.298,3.296,3.295,3.299,3.297,3.299,3.298,3.3,3.301,3.298,3.303,3.3,3.301}'),
	(24, 395797, '{8.069600000000001,8.063,8.0608,8.0454,8.069600000000001,8.0586,8.0652,8.0608,8.067400000000001,8.0652,8.071800000000001,8.0564,8.0564,8.0608,8.0608,8.0564,8.0586,8.047600000000001,8.054200000000002,8.067400000000001,8.052000000000001,8.052000000000001,8.074000000000002,8.063,8.0564,8.063,8.069600000000001,8.063,8.069600000000001,8.069600000000001,8.063,8.054200000000002,8.0608,8.0762,8.047600000000001,8.074000000000002,8.063,8.049800000000001,8.0586,8.0586,8.0564,8.0586,8.0608,8.0652,8.069600000000001,8.069600000000001,8.067400000000001,8.063,8.0652,8.0564,8.0564,8.0564,8.063,8.071800000000001,8.071800000000001,8.067400000000001,8.0784,8.0564,8.069600000000001,8.067400000000001}'),
	(25, 395797, '{96.1,93.3,95.2,97.2,95.1,95.9,94.3,95.1,96.5,95.4,94.8,96.5,94.1,95,96.1,94.4,95.9,94.8,93.9,94.6,95,94.6,96.6,92.4,92.9,93.9,96.7,95.5,94.7,96.3,93,94,97.3,93.1,95.7,92.1,95.1,94.8,95.4,93.2,94,93,96.2,91.4,93.3,94,95.2,92,94.3,93.4,95.9,94.4,95.6,94.5,95.8,95.2,97.4,95.6,98.9,95}'),
	(26, 395797, '{8.069600000000001,8.067400000000001,8.0608,8.0564,8.0586,8.0608,8.0652,8.0564,8.0652,8.0608,8.067400000000001,8.0564,8.067400000000001,8.0586,8.067400000000001,8.0586,8.0586,8.052000000000001,8.0608,8.063,8.052000000000001,8.0498,8.063,8.063,8.0586,8.054200000000002,8.074,8.0652,8.071800000000001,8.071800000000001,8.067400000000001,8.0564,8.0564,8.067400000000001,8.047600000000001,8.0652,8.063,8.054200000000002,8.063,8.0586,8.0586,8.063,8.0652,8.0652,8.063,8.0586,8.0608,8.0652,8.0608,8.0586,8.0586,8.063,8.0564,8.069600000000001,8.067400000000001,8.067400000000001,8.074,8.0586,8.074,8.067400000000001}'),
	(27, 395797, '{0.17799999999999994,0.17600000000000016,0.15600000000000014,0.12400000000000011,0.1080000000000001,0.06199999999999983,0.1080000000000001,0.1499999999999999,0.18199999999999994,0.18199999999999994,0.18999999999999995,0.19200000000000017,0.20999999999999996,0.2120000000000002,0.19600000000000017,0.20599999999999996,0.15600000000000014,0.1499999999999999,0.14000000000000012,0.09399999999999986,0.09600000000000009,0.10999999999999988,0.13600000000000012,0.16800000000000015,0.16599999999999993,0.17600000000000016,0.20999999999999996,0.18999999999999995,0.20599999999999996,0.19799999999999995,0.19600000000000017,0.16999999999999993,0.15200000000000014,0.1259999999999999,0.09399999999999986,0.07799999999999985,0.10400000000000009,0.1379999999999999,0.17200000000000015,0.18599999999999994,0.18400000000000016,0.18599999999999994,0.19399999999999995,0.20000000000000018,0.19200000000000017,0.16599999999999993,0.18199999999999994,0.15399999999999991,0.1379999999999999,0.10000000000000009,0.08199999999999985,0.10199999999999987,0.13200000000000012,0.17200000000000015,0.16800000000000015,0.19399999999999995,0.19399999999999995,0.20199999999999996,0.21799999999999997,0.18800000000000017}'),
	(16, 395845, '{10452,10452,10452}'),
	(17, 395845, '{2346780,2347042,2347304}'),
	(18, 395845, '{27.644645450924145,27.644645450924145,27.730007096083455}'),
	(19, 395845, '{25.679993670725025,26.534504498804154,26.363641061681165}'),
	(20, 395845, '{3.308,3.317,3.308}'),
	(28, 395797, '{11.488494920000022,11.488494920000022,11.488494920000022,11.488494920000022,11.574038110000004,11.574038110000004,11.574038110000004,11.574038110000004,11.574038110000004,11.574038110000004,11.574038110000004,11.574038110000004,11.659581300000013,11.659581300000013,11.659581300000013,11.659581300000013,11.659581300000013,11.659581300000013,11.659581300000013,11.659581300000013,11.659581300000013,11.745124490000023,11.745124490000023,11.745124490000023,11.745124490000023,11.745124490000023,11.745124490000023,11.745124490000023,11.745124490000023,11.830667680000005,11.830667680000005,11.830667680000005,11.830667680000005,11.830667680000005,11.830667680000005,11.830667680000005,11.830667680000005,11.830667680000005,11.916210870000043,11.916210870000043,11.916210870000043,11.916210870000043,11.916210870000043,11.916210870000043,11.916210870000043,11.916210870000043,12.001754060000025,12.001754060000025,12.001754060000025,12.001754060000025,12.001754060000025,12.001754060000025,12.001754060000025,12.001754060000025,12.001754060000025,12.087297250000034,12.087297250000034,12.087297250000034,12.087297250000034,12.087297250000034}'),
	(29, 395797, '{8.019,8.016800000000002,8.010200000000001,8.0058,8.008000000000001,8.012400000000001,8.016800000000002,8.008000000000001,8.016800000000002,8.010200000000001,8.019,8.0058,8.016800000000002,8.010200000000001,8.016800000000002,8.010200000000001,8.010200000000001,8.0036,8.010200000000001,8.012400000000001,8.0014,8.0014,8.0146,8.012400000000001,8.008000000000001,8.0058,8.0234,8.0146,8.0212,8.0234,8.016800000000002,8.0058,8.008000000000001,8.019,7.997,8.0146,8.012400000000001,8.0036,8.012400000000001,8.008000000000001,8.010200000000001,8.012400000000001,8.0146,8.0146,8.012400000000001,8.008000000000001,8.010200000000001,8.0146,8.012400000000001,8.008000000000001,8.008000000000001,8.0146,8.0058,8.019,8.016800000000002,8.016800000000002,8.0256,8.008000000000001,8.0234,8.016800000000002}'),
	(30, 395797, '{0.474,0.466,0.457,0.467,0.471,0.464,0.443,0.459,0.452,0.474,0.45,0.478,0.465,0.459,0.457,0.474,0.465,0.459,0.45,0.454,0.472,0.458,0.467,0.456,0.47,0.464,0.458,0.462,0.443,0.467,0.459,0.453,0.454,0.442,0.453,0.46,0.448,0.457,0.449,0.466,0.462,0.455,0.458,0.463,0.463,0.459,0.478,0.457,0.464,0.46,0.462,0.455,0.447,0.455,0.456,0.46,0.467,0.466,0.46,0.477}'),
	(31, 395797, '{5.0288699999999995,5.0332799999999995,5.02446,5.02005,5.03181,5.0274,5.03916,5.03475,5.03034,5.03181,5.0274,5.02593,5.0288699999999995,5.03034,5.03034,5.0332799999999995,5.02299,5.03622,5.0332799999999995,5.0332799999999995,5.03181,5.03034,5.02446,5.02446,5.040629999999999,5.0288699999999995,5.0288699999999995,5.0274,5.02593,5.0332799999999995,5.03475,5.03622,5.0288699999999995,5.03622,5.02152,5.03181,5.02593,5.03181,5.0274,5.02593,5.0288699999999995,5.0288699999999995,5.01711,5.0288699999999995,5.03475,5.03034,5.03181,5.0274,5.0332799999999995,5.03475,5.0288699999999995,5.02299,5.04504,5.0274,5.03475,5.02299,5.03622,5.03916,5.03034,5.03475}'),
	(32, 395797, '{0.108,0.108,0.11,0.108,0.115,0.106,0.109,0.105,0.112,0.112,0.116,0.11,0.109,0.11,0.114,0.109,0.107,0.106,0.114,0.109,0.112,0.108,0.108,0.11,0.101,0.116,0.106,0.11,0.116,0.114,0.112,0.115,0.114,0.108,0.114,0.111,0.11,0.109,0.111,0.112,0.113,0.108,0.111,0.111,0.112,0.105,0.105,0.115,0.108,0.103,0.11,0.109,0.116,0.115,0.109,0.112,0.111,0.111,0.11,0.11}'),
	(33, 395797, '{0.08,0.074,0.083,0.084,0.082,0.075,0.084,0.08,0.085,0.081,0.08,0.076,0.078,0.084,0.082,0.082,0.082,0.086,0.076,0.082,0.083,0.081,0.076,0.076,0.079,0.081,0.084,0.082,0.08,0.078,0.086,0.077,0.082,0.085,0.077,0.078,0.082,0.083,0.078,0.079,0.081,0.081,0.08,0.074,0.086,0.082,0.081,0.086,0.08,0.087,0.078,0.082,0.081,0.08,0.081,0.078,0.074,0.084,0.081,0.077}'),
	(34, 395797, '{3.306,3.313,3.305,3.312,3.315,3.309,3.306,3.31,3.312,3.315,3.311,3.315,3.313,3.307,3.314,3.315,3.31,3.314,3.305,3.309,3.31,3.307,3.312,3.31,3.31,3.31,3.308,3.312,3.308,3.311,3.31,3.309,3.308,3.307,3.307,3.313,3.31,3.305,3.314,3.313,3.308,3.309,3.308,3.31,3.307,3.309,3.309,3.302,3.31,3.311,3.311,3.304,3.308,3.31,3.312,3.315,3.31,3.308,3.308,3.31}'),
	(35, 395797, '{0.255,0.26,0.245,0.251,0.262,0.265,0.257,0.261,0.267,0.253,0.268,0.27,0.263,0.259,0.262,0.262,0.265,0.262,0.255,0.271,0.26,0.256,0.253,0.261,0.262,0.267,0.259,0.266,0.259,0.261,0.256,0.259,0.252,0.251,0.27,0.252,0.259,0.255,0.263,0.262,0.266,0.251,0.264,0.256,0.26,0.258,0.269,0.27,0.269,0.256,0.253,0.246,0.265,0.246,0.248,0.258,0.258,0.247,0.265,0.253}'),
	(36, 395797, '{0.287,0.295,0.281,0.295,0.293,0.287,0.289,0.289,0.282,0.297,0.281,0.291,0.297,0.297,0.295,0.293,0.294,0.291,0.29,0.287,0.292,0.291,0.289,0.302,0.281,0.296,0.29,0.304,0.291,0.287,0.283,0.296,0.284,0.283,0.291,0.292,0.298,0.294,0.304,0.296,0.298,0.282,0.28,0.288,0.298,0.291,0.3,0.302,0.285,0.286,0.293,0.294,0.292,0.286,0.281,0.286,0.287,0.287,0.285,0.287}'),
	(37, 395797, '{21.15487539000003,20.72715944000001,21.06933220000002,20.812702630000018,20.556073060000017,21.497048150000012,21.24041858000001,20.983789010000038,20.384986680000026,21.32596177000002,20.641616250000027,21.15487539000003,21.06933220000002,20.470529870000007,21.582591339999993,20.812702630000018,20.812702630000018,21.15487539000003,20.556073060000017,20.641616250000027,21.411504960000002,20.812702630000018,20.470529870000007,20.72715944000001,20.299443490000016,21.24041858000001,20.72715944000001,20.72715944000001,20.89824582,21.582591339999993,21.497048150000012,21.411504960000002,21.15487539000003,20.556073060000017,21.32596177000002,20.983789010000038,20.983789010000038,20.812702630000018,21.15487539000003,21.06933220000002,21.06933220000002,20.556073060000017,21.32596177000002,21.15487539000003,20.72715944000001,20.812702630000018,21.15487539000003,20.89824582,20.983789010000038,21.15487539000003,21.582591339999993,20.470529870000007,20.812702630000018,21.32596177000002,21.15487539000003,20.812702630000018,20.470529870000007,20.812702630000018,20.556073060000017,21.32596177000002}'),
	(38, 395797, '{5.02005,5.00535,5.00241,5.02005,5.01711,5.00388,5.0127,5.01417,5.00829,5.0127,5.00388,5.01417,5.01711,5.015639999999999,5.011229999999999,5.00976,5.00388,5.00682,5.011229999999999,5.01711,5.011229999999999,5.00535,5.00976,5.015639999999999,5.00241,5.015639999999999,5.00682,5.00829,5.00829,5.015639999999999,5.00535,5.00829,5.00829,5.00829,5.02005,5.00976,5.011229999999999,5.00682,5.00976,5.01417,5.01711,5.02005,5.0127,5.00829,5.0127,5.00388,5.00829,5.0127,5.00976,5.00094,5.011229999999999,5.015639999999999,5.0127,5.01417,5.00535,5.0127,5.00829,5.01417,5.00241,5.00976}'),
	(39, 395797, '{0.045439999999999994,0.04552,0.04632,0.04632,0.046239999999999996,0.047439999999999996,0.045439999999999994,0.045279999999999994,0.04352,0.046,0.0484,0.045439999999999994,0.043440000000000006,0.04848,0.0484,0.04496000000000001,0.043840000000000004,0.0464,0.04536,0.042,0.045599999999999995,0.04616,0.04488,0.047439999999999996,0.047599999999999996,0.04496000000000001,0.04104,0.042960000000000005,0.042480000000000004,0.045279999999999994,0.04568,0.04511999999999999,0.04232,0.042,0.04336,0.047439999999999996,0.042960000000000005,0.044320000000000005,0.04704,0.0468,0.043280000000000006,0.04488,0.044480000000000006,0.047279999999999996,0.04672,0.04360000000000001,0.04376000000000001,0.04208,0.04632,0.04392000000000001,0.044800000000000006,0.046079999999999996,0.04808,0.04424,0.042,0.045279999999999994,0.0444,0.04352,0.04392000000000001,0.046}'),
	(40, 395797, '{3.309,3.304,3.304,3.301,3.303,3.3,3.305,3.308,3.308,3.303,3.3,3.304,3.303,3.301,3.308,3.311,3.308,3.303,3.305,3.302,3.307,3.303,3.3,3.305,3.301,3.306,3.303,3.308,3.306,3.304,3.308,3.307,3.307,3.307,3.305,3.298,3.307,3.309,3.304,3.309,3.308,3.305,3.304,3.306,3.303,3.308,3.297,3.305,3.308,3.307,3.309,3.304,3.303,3.302,3.301,3.3,3.3,3.302,3.301,3.307}'),
	(41, 395797, '{0.0956,0.10296,0.09368,0.09744,0.09864,0.09952,0.09344,0.09168,0.09432,0.09536,0.08824,0.09728,0.08776,0.0932,0.09112,0.092,0.09624,0.09872,0.09368,0.09664,0.09632,0.09487999999999999,0.0908,0.09496,0.09528,0.09880000000000001,0.09536,0.09352,0.0904,0.0956,0.09247999999999999,0.09736,0.09544000000000001,0.0956,0.09168,0.09296,0.09856,0.09392,0.09296,0.09416000000000001,0.09448000000000001,0.09032,0.09328,0.0936,0.09072,0.09247999999999999,0.094,0.09487999999999999,0.0944,0.09352,0.09720000000000001,0.0968,0.09336,0.09247999999999999,0.09232,0.0956,0.0864,0.09472,0.09824,0.09432}'),
	(21, 395845, '{152.3,151.9,150.3}'),
	(22, 395845, '{57.4,56.9,56.6}'),
	(23, 395845, '{3.301,3.295,3.296}'),
	(24, 395845, '{8.069600000000001,8.063,8.0608}'),
	(25, 395845, '{96.1,93.3,95.2}'),
	(42, 395797, '{1.9527400000000001,2.0006600000000003,1.93477,2.04259,1.9946700000000002,2.97703,8.811290000000001,14.669509999999999,15.939390000000001,15.957360000000001,16.0532,15.98731,16.07117,16.0532,15.981320000000002,15.9933,16.01127,15.96934,16.01127,16.09513,15.92142,16.02924,16.02325,15.92741,15.91543,15.94538,16.035230000000002,15.939390000000001,16.02924,15.96934,15.89746,15.99929,16.005280000000003,12.776670000000001,6.9483999999999995,2.02462,1.9287800000000002,1.9647200000000002,2.04259,2.0545700000000005,1.9767000000000001,1.9707100000000002,2.0485800000000003,1.9707100000000002,1.9767000000000001,2.0006600000000003,2.09051,1.9886800000000002,1.9647200000000002,2.07254,2.0006600000000003,1.9886800000000002,2.04259,1.98269,1.9467500000000002,2.0186300000000004,1.98269,1.94076,2.01264,1.9707100000000002}'),
	(43, 395797, '{0,0.0006000000000000001,0,0.0024000000000000002,0,0.0032,0.027200000000000002,0.045000000000000005,0.0704,0.0908,0.10600000000000001,0.1278,0.1416,0.1582,0.1706,0.18500000000000003,0.194,0.2042,0.2042,0.2126,0.20920000000000002,0.2082,0.20299999999999999,0.1978,0.1902,0.1756,0.167,0.1534,0.1368,0.1202,0.09960000000000001,0.083,0.0606,0.0424,0.019200000000000002,0.0014000000000000002,0,0.0018,0,0,0,0,0,0.0022,0,0,0.0016,0.0022,0,0,0.0044,0,0,0.0002,0.0004,0.0014000000000000002,0.0002,0,0,0}'),
	(44, 395797, '{8.0564,8.047600000000001,8.0564,8.0454,8.0608,8.0586,8.063,8.067400000000001,8.085,8.063,8.0608,8.067400000000001,8.074,8.0586,8.069600000000001,8.054200000000002,8.0454,8.0498,8.067400000000001,8.047600000000001,8.0564,8.054200000000002,8.0652,8.0784,8.0586,8.0608,8.071800000000001,8.071800000000001,8.063,8.067400000000001,8.069600000000001,8.0454,8.041,8.085,8.063,8.071800000000001,8.074,8.054200000000002,8.052000000000001,8.0608,8.0454,8.0608,8.087200000000001,8.047600000000001,8.0498,8.071800000000001,8.0498,8.074,8.0564,8.0564,8.0652,8.054200000000002,8.0432,8.087200000000001,8.067400000000001,8.0828,8.0652,8.067400000000001,8.069600000000001,8.0608}'),
	(45, 395797, '{0.004,0,0.002,0,0.003,0.004,0.022,0.033,0.055,0.068,0.081,0.097,0.105,0.121,0.131,0.139,0.145,0.152,0.155,0.16,0.157,0.16,0.156,0.147,0.145,0.135,0.127,0.114,0.103,0.093,0.081,0.06,0.047,0.03,0.013,0,0.002,0,0,0.003,0,0.002,0,0.002,0,0,0.001,0,0,0,0,0,0,0,0,0.002,0,0,0,0}'),
	(46, 395797, '{4.046237390000016,4.73058291000001,5.158298860000031,6.441446710000008,7.296878610000022,8.066767319999997,9.264371980000021,10.376433450000007,11.488494920000022,12.857185960000038,13.627074670000013,14.91022252000002,16.364456750000016,17.904234169999995,18.759666070000037,20.299443490000016,20.983789010000038,22.438023240000035,23.37899833000003,24.319973420000025,25.3464917,25.08986213000003,25.859750840000004,26.544096360000026,26.629639550000007,26.88626912000001,27.22844188000002,26.544096360000026,26.544096360000026,26.373009980000035,26.030837219999995,25.3464917,25.00431894000002,23.37899833000003,23.03682557000002,22.095850480000024,20.556073060000017,19.358468399999992,18.417493310000026,17.21988865000003,16.107827180000015,14.995765710000029,13.798161050000004,12.515013199999999,10.97523578000002,10.633063020000037,9.178828790000011,8.066767319999997,6.9547058500000105,5.757101190000014,5.329385240000022,4.559496530000018,3.7040646300000333,3.618521439999995,3.5329782500000135,3.4474350600000037,2.8486327299999914,2.67754635,3.5329782500000135,3.8751510100000246}'),
	(47, 395797, '{14.140333810000016,15.25239528000003,14.73913614,14.995765710000029,15.25239528000003,15.594568040000013,16.193370370000025,16.535543130000036,16.79217270000001,16.706629510000027,17.647604600000022,18.331950120000016,18.503036500000007,18.84520926000002,19.18738202,19.52955478000004,19.871727540000023,20.299443490000016,20.384986680000026,20.983789010000038,21.15487539000003,21.06933220000002,22.181393670000006,21.75367772000004,22.181393670000006,21.668134530000003,22.181393670000006,22.181393670000006,21.75367772000004,21.668134530000003,21.06933220000002,21.15487539000003,21.24041858000001,20.641616250000027,20.812702630000018,20.128357109999996,20.213900300000034,19.44401159000003,18.93075245000003,19.18738202,18.331950120000016,17.647604600000022,17.39097503000002,17.21988865000003,16.107827180000015,16.278913560000007,16.278913560000007,15.423481660000022,14.91022252000002,14.91022252000002,14.82467933000001,14.91022252000002,14.568049760000008,13.969247430000024,14.311420190000035,13.969247430000024,14.140333810000016,14.311420190000035,14.396963380000017,13.798161050000004}'),
	(48, 395797, '{15.94538,15.981320000000002,16.06518,15.96934,16.005280000000003,16.035230000000002,16.005280000000003,16.11909,15.939390000000001,16.01127,15.96934,15.957360000000001,15.96934,15.97533,15.9933,15.96934,16.04721,15.96335,12.668850000000003,6.79266,2.0366000000000004,1.88086,1.9886800000000002,1.95873,2.0186300000000004,2.0006600000000003,2.01264,2.09051,1.98269,2.10249,2.0366000000000004,2.01264,2.0306100000000002,1.9946700000000002,1.93477,1.94076,2.09051,2.0186300000000004,2.0785299999999998,2.09051,2.06655,1.9767000000000001,1.9168,1.9767000000000001,1.9227900000000002,1.9227900000000002,1.9647200000000002,1.94076,1.9886800000000002,1.9227900000000002,3.03094,8.847230000000001,14.603620000000001,15.96335,16.01726,15.939390000000001,15.99929,16.0532,15.96335,16.01127}'),
	(49, 395797, '{0.18620000000000003,0.1906,0.19840000000000002,0.20379999999999998,0.2068,0.21000000000000002,0.2034,0.2054,0.1978,0.1888,0.1758,0.1668,0.15200000000000002,0.1416,0.1192,0.09920000000000001,0.08080000000000001,0.0632,0.0414,0.0164,0.0016,0,0,0.0006000000000000001,0.0012000000000000001,0.0004,0.0008,0.0052,0.0002,0,0,0,0,0,0,0,0,0,0,0,0.0006000000000000001,0,0,0,0.0022,0.0012000000000000001,0,0.0006000000000000001,0.0044,0.001,0.002,0.0294,0.0472,0.0684,0.08860000000000001,0.10960000000000002,0.1274,0.1436,0.1584,0.1718}'),
	(50, 395797, '{8.067400000000001,8.089400000000001,8.0564,8.067400000000001,8.0762,8.0586,8.054200000000002,8.0388,8.0498,8.063,8.0652,8.054200000000002,8.054200000000002,8.0454,8.0608,8.054200000000002,8.0652,8.041,8.069600000000001,8.089400000000001,8.054200000000002,8.0564,8.0564,8.067400000000001,8.054200000000002,8.0454,8.096000000000002,8.052000000000001,8.096000000000002,8.0762,8.0652,8.063,8.0564,8.074,8.063,8.054200000000002,8.063,8.0366,8.067400000000001,8.0432,8.069600000000001,8.054200000000002,8.074,8.074,8.054200000000002,8.0564,8.067400000000001,8.069600000000001,8.067400000000001,8.0608,8.0652,8.067400000000001,8.0564,8.085,8.067400000000001,8.063,8.071800000000001,8.0762,8.067400000000001,8.0564}'),
	(51, 395797, '{0.14,0.147,0.153,0.156,0.157,0.158,0.158,0.159,0.152,0.147,0.139,0.128,0.116,0.104,0.092,0.077,0.064,0.048,0.032,0.013,0,0.001,0,0.001,0,0.004,0,0,0,0.003,0,0.001,0.002,0.001,0,0,0,0,0,0.001,0,0,0.001,0,0,0,0.002,0.001,0,0,0.002,0.02,0.036,0.053,0.065,0.085,0.095,0.108,0.119,0.132}'),
	(52, 395797, '{20.042813920000015,21.839220910000023,22.266936860000015,22.780196000000018,24.148887040000034,24.747689370000018,25.08986213000003,26.116380410000005,26.715182740000017,27.142898690000038,26.80072593,27.39952826000001,26.715182740000017,26.715182740000017,26.97181231000002,26.030837219999995,25.17540532000001,24.405516610000006,23.977800660000042,22.95128238000001,22.010307290000014,20.983789010000038,19.27292521000001,18.246406930000006,17.04880227000001,16.193370370000025,15.081308900000039,13.541531480000032,12.001754060000025,11.488494920000022,10.034260690000025,8.665569650000009,8.237853700000016,6.526989900000018,6.184817140000035,5.586014810000023,4.645039720000028,3.9606942000000345,3.4474350600000037,3.105262300000021,3.4474350600000037,2.8486327299999914,2.76308954000001,3.4474350600000037,3.7896078200000147,4.046237390000016,4.645039720000028,5.329385240000022,6.0992739500000255,7.211335420000012,8.237853700000016,8.665569650000009,10.804149400000028,11.745124490000023,12.686099580000018,13.969247430000024,14.91022252000002,16.107827180000015,17.733147790000004,18.93075245000003}'),
	(53, 395797, '{20.042813920000015,20.213900300000034,20.556073060000017,20.299443490000016,21.06933220000002,21.32596177000002,22.010307290000014,21.497048150000012,22.181393670000006,21.75367772000004,21.924764100000033,22.266936860000015,21.75367772000004,21.582591339999993,21.75367772000004,20.983789010000038,22.010307290000014,20.72715944000001,20.983789010000038,20.72715944000001,20.128357109999996,19.52955478000004,19.18738202,19.27292521000001,19.358468399999992,17.818690980000014,17.647604600000022,17.647604600000022,16.87771589000002,16.449999940000026,16.022283990000005,15.423481660000022,15.765654420000033,15.594568040000013,14.653592950000018,14.482506570000027,14.653592950000018,14.225877000000025,13.969247430000024,14.396963380000017,14.568049760000008,14.311420190000035,13.883704240000014,13.284901910000002,14.73913614,14.653592950000018,14.568049760000008,14.82467933000001,15.16685209000002,15.16685209000002,15.509024850000003,16.364456750000016,16.535543130000036,17.47651822000003,17.733147790000004,17.562061410000013,18.503036500000007,18.331950120000016,18.759666070000037,18.84520926000002}'),
	(54, 395797, '{2.04259,1.9527400000000001,1.9647200000000002,2.00665,1.95873,1.9647200000000002,1.9707100000000002,1.9527400000000001,2.0306100000000002,2.0605599999999997,1.9946700000000002,1.95873,1.93477,2.10848,1.9707100000000002,2.0306100000000002,1.9946700000000002,2.0186300000000004,2.0605599999999997,1.98269,2.9171300000000002,8.859210000000001,14.63357,16.035230000000002,15.99929,16.005280000000003,15.98731,16.035230000000002,16.08315,16.0532,16.035230000000002,15.96335,15.92741,16.04721,16.07117,16.04122,15.9933,15.96934,15.951369999999999,15.99929,15.9334,16.01127,15.951369999999999,16.07117,15.99929,16.02325,16.04721,15.94538,12.76469,6.93043,1.9527400000000001,2.07254,2.02462,2.04259,2.06655,2.0006600000000003,2.00665,1.98269,1.98269,2.04259}'),
	(55, 395797, '{0.0014000000000000002,0.0028000000000000004,0,0.0002,0,0,0,0,0,0.0028000000000000004,0.0002,0,0.0016,0.0012000000000000001,0,0,0.0006000000000000001,0.0012000000000000001,0,0,0.005600000000000001,0.026400000000000003,0.0474,0.067,0.08960000000000001,0.11259999999999999,0.1264,0.145,0.1572,0.1744,0.18120000000000003,0.195,0.2006,0.2062,0.2096,0.20520000000000002,0.2074,0.20579999999999998,0.20179999999999998,0.18720000000000003,0.18220000000000003,0.167,0.15700000000000003,0.1404,0.1216,0.10460000000000001,0.08460000000000001,0.0614,0.04000000000000001,0.0198,0,0,0,0,0,0,0.0016,0,0,0}'),
	(26, 395845, '{8.069600000000001,8.067400000000001,8.0608}'),
	(27, 395845, '{0.17799999999999994,0.17600000000000016,0.15600000000000014}'),
	(28, 395845, '{11.488494920000022,11.488494920000022,11.488494920000022}'),
	(29, 395845, '{8.019,8.016800000000002,8.010200000000001}'),
	(30, 395845, '{0.474,0.466,0.457}'),
	(56, 395797, '{8.0762,8.0652,8.0608,8.0432,8.0608,8.0652,8.0784,8.054200000000002,8.0564,8.0564,8.069600000000001,8.0564,8.0586,8.047600000000001,8.074,8.0784,8.067400000000001,8.052000000000001,8.0564,8.069600000000001,8.054200000000002,8.0432,8.0652,8.0498,8.063,8.0454,8.0784,8.0652,8.071800000000001,8.0652,8.074,8.041,8.0762,8.0586,8.027800000000001,8.0652,8.074,8.054200000000002,8.0432,8.052000000000001,8.0652,8.069600000000001,8.0586,8.054200000000002,8.069600000000001,8.0498,8.071800000000001,8.0564,8.071800000000001,8.052000000000001,8.0608,8.063,8.0762,8.067400000000001,8.0608,8.0784,8.0806,8.067400000000001,8.0784,8.069600000000001}'),
	(57, 395797, '{0,0,0,0,0.002,0,0.004,0.001,0.001,0,0.001,0.002,0,0,0.002,0,0,0.003,0,0,0,0.02,0.034,0.053,0.064,0.08,0.098,0.11,0.121,0.128,0.14,0.147,0.153,0.159,0.156,0.163,0.157,0.159,0.15,0.144,0.134,0.13,0.12,0.104,0.091,0.077,0.061,0.049,0.027,0.013,0.001,0,0,0,0,0,0.002,0.002,0.001,0.001}'),
	(58, 395797, '{10.034260690000025,8.922199220000039,7.981224130000015,6.698076280000038,6.270360330000017,5.414928430000032,4.217323770000007,4.131780580000026,3.8751510100000246,3.0197191100000396,3.190805490000031,2.9341759200000297,2.249830400000036,3.105262300000021,3.5329782500000135,3.7896078200000147,4.645039720000028,5.928187570000034,6.441446710000008,7.125792230000002,7.981224130000015,9.349915170000003,10.804149400000028,11.488494920000022,12.94272915000002,13.798161050000004,15.16685209000002,16.449999940000026,17.562061410000013,19.10183883000002,20.042813920000015,21.411504960000002,22.352480049999997,23.12236876,23.806714279999994,25.00431894000002,25.774207650000022,26.715182740000017,26.116380410000005,26.97181231000002,26.544096360000026,26.97181231000002,27.05735550000003,26.80072593,25.945294030000014,26.030837219999995,25.17540532000001,24.234430230000015,23.635627900000003,22.865739190000028,21.924764100000033,20.299443490000016,19.10183883000002,18.417493310000026,17.47651822000003,16.193370370000025,14.568049760000008,13.627074670000013,12.686099580000018,11.830667680000005}'),
	(59, 395797, '{16.79217270000001,16.449999940000026,15.851197610000014,15.337938470000012,15.081308900000039,14.73913614,14.73913614,14.568049760000008,14.225877000000025,14.054790620000006,13.798161050000004,13.969247430000024,13.798161050000004,14.482506570000027,14.653592950000018,14.482506570000027,14.995765710000029,14.91022252000002,14.91022252000002,15.337938470000012,15.680111230000023,15.765654420000033,16.706629510000027,16.621086320000018,17.30543184000004,17.818690980000014,18.246406930000006,18.588579690000017,19.10183883000002,19.18738202,20.556073060000017,19.44401159000003,20.983789010000038,21.06933220000002,21.32596177000002,21.15487539000003,21.06933220000002,22.266936860000015,21.582591339999993,22.010307290000014,22.266936860000015,22.095850480000024,22.266936860000015,22.095850480000024,21.668134530000003,22.010307290000014,21.497048150000012,20.72715944000001,21.411504960000002,20.72715944000001,20.384986680000026,19.358468399999992,19.44401159000003,19.01629564000001,19.01629564000001,18.075320550000015,18.160863740000025,17.733147790000004,16.87771589000002,17.04880227000001}'),
	(60, 395797, '{16.01127,15.96335,15.957360000000001,12.620930000000001,6.912459999999999,2.0785299999999998,2.02462,2.01264,2.0605599999999997,1.9647200000000002,1.9886800000000002,2.0006600000000003,1.9946700000000002,2.06655,1.9647200000000002,2.08452,1.9886800000000002,1.95873,2.09051,2.04259,2.00665,1.9227900000000002,1.95873,1.9527400000000001,1.9946700000000002,2.0006600000000003,2.02462,1.9108100000000001,2.00665,1.94076,2.02462,2.02462,1.9707100000000002,1.9707100000000002,1.94076,3.01297,8.84124,14.63357,16.01726,16.035230000000002,16.0532,15.981320000000002,15.9334,16.02325,15.92142,15.92741,15.94538,15.951369999999999,16.04721,15.957360000000001,15.909440000000002,16.02325,15.96934,16.05919,16.02325,15.96335,16.08315,16.01726,16.01127,16.01726}'),
	(61, 395797, '{0.1044,0.0834,0.0598,0.0436,0.019200000000000002,0,0,0,0.0014000000000000002,0,0.003,0,0,0.0014000000000000002,0.0028000000000000004,0.001,0.0044,0,0.002,0.0016,0.0006000000000000001,0,0,0,0.0022,0,0.0024000000000000002,0,0,0,0,0.0008,0.0014000000000000002,0,0,0.0048000000000000004,0.0256,0.0472,0.0656,0.08800000000000001,0.11080000000000001,0.1272,0.1404,0.15880000000000002,0.1756,0.18520000000000003,0.194,0.2028,0.20440000000000003,0.2106,0.213,0.2068,0.2066,0.20040000000000002,0.19440000000000002,0.17920000000000003,0.168,0.1544,0.13440000000000002,0.1226}'),
	(62, 395797, '{8.069600000000001,8.0652,8.063,8.0608,8.0564,8.074,8.0454,8.0366,8.063,8.0388,8.069600000000001,8.0586,8.0608,8.069600000000001,8.0586,8.0564,8.074,8.0498,8.069600000000001,8.063,8.0652,8.063,8.063,8.0652,8.0498,8.0388,8.067400000000001,8.063,8.063,8.0784,8.067400000000001,8.0586,8.071800000000001,8.0564,8.047600000000001,8.067400000000001,8.054200000000002,8.0388,8.047600000000001,8.0608,8.0652,8.0608,8.0586,8.0432,8.074,8.0432,8.054200000000002,8.0652,8.052000000000001,8.063,8.0608,8.069600000000001,8.0586,8.0828,8.074,8.0652,8.063,8.0586,8.085,8.052000000000001}'),
	(63, 395797, '{0.077,0.067,0.046,0.032,0.018,0,0,0,0,0,0.002,0,0,0.001,0.002,0.001,0.002,0,0,0.001,0,0.001,0.001,0.003,0,0.002,0.001,0,0,0.001,0.003,0.003,0.004,0,0.003,0.007,0.021,0.036,0.055,0.069,0.08,0.096,0.11,0.124,0.132,0.143,0.148,0.154,0.156,0.163,0.162,0.159,0.154,0.151,0.144,0.138,0.13,0.117,0.106,0.092}'),
	(64, 395797, '{26.458553170000016,24.662146180000008,24.148887040000034,23.892257470000004,22.609109620000027,22.181393670000006,21.24041858000001,19.786184350000013,18.331950120000016,17.39097503000002,15.509024850000003,14.73913614,13.370445100000012,12.343926820000007,10.88969259000001,9.606544740000004,9.178828790000011,7.724594560000014,7.125792230000002,6.184817140000035,5.586014810000023,5.158298860000031,3.8751510100000246,3.7896078200000147,2.4209167800000273,3.618521439999995,3.0197191100000396,3.190805490000031,3.190805490000031,3.618521439999995,3.7896078200000147,4.131780580000026,5.072755670000021,6.270360330000017,7.125792230000002,8.152310510000035,9.863174310000034,10.290890259999998,11.31740854000003,12.429470010000017,13.712617860000023,15.423481660000022,16.449999940000026,17.733147790000004,18.84520926000002,20.384986680000026,21.15487539000003,22.780196000000018,23.12236876,23.806714279999994,24.747689370000018,25.17540532000001,25.945294030000014,26.116380410000005,27.05735550000003,27.05735550000003,26.715182740000017,26.373009980000035,26.80072593,26.116380410000005}'),
	(65, 395797, '{21.668134530000003,21.668134530000003,21.411504960000002,20.983789010000038,20.384986680000026,20.128357109999996,19.871727540000023,19.27292521000001,19.10183883000002,19.10183883000002,18.331950120000016,18.075320550000015,17.21988865000003,16.621086320000018,17.21988865000003,16.706629510000027,15.936740800000024,15.680111230000023,15.25239528000003,14.995765710000029,14.73913614,14.140333810000016,14.311420190000035,13.627074670000013,14.140333810000016,13.455988290000022,14.482506570000027,14.396963380000017,14.140333810000016,13.969247430000024,14.482506570000027,14.568049760000008,14.82467933000001,14.653592950000018,15.851197610000014,16.107827180000015,16.278913560000007,16.621086320000018,16.706629510000027,17.21988865000003,17.904234169999995,18.331950120000016,18.160863740000025,18.84520926000002,19.44401159000003,19.52955478000004,20.128357109999996,20.72715944000001,21.32596177000002,21.15487539000003,20.89824582,21.32596177000002,22.095850480000024,22.266936860000015,21.75367772000004,21.582591339999993,21.924764100000033,21.924764100000033,22.352480049999997,21.24041858000001}'),
	(66, 395797, '{90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90}'),
	(67, 395797, '{3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3}'),
	(68, 395797, '{14.010188246982125,14.268592160970456,14.096327844133612,14.440836646894468,13.924043689532937,14.35471688236862,14.268592160970456,14.440836646894468,14.096327844133612,14.268592160970456,14.182462481844368,14.010188246982125,14.096327844133612,14.182462481844368,14.440836646894468,14.52695145540406,14.35471688236862,14.35471688236862,14.440836646894468,14.613061308752549,14.52695145540406,14.35471688236862,14.52695145540406,14.35471688236862,14.440836646894468,14.268592160970456,14.440836646894468,14.52695145540406,14.096327844133612,14.52695145540406,14.52695145540406,14.69916620779577,14.78526615338842,14.440836646894468,14.35471688236862,14.268592160970456,14.440836646894468,14.613061308752549,14.182462481844368,14.613061308752549,14.52695145540406,14.268592160970456,14.440836646894468,14.52695145540406,14.52695145540406,14.69916620779577,14.440836646894468,14.78526615338842,14.69916620779577,14.613061308752549,14.440836646894468,14.69916620779577,14.78526615338842,15.12961641834545,14.35471688236862,14.69916620779577,14.78526615338842,14.69916620779577,14.871361146385198,14.69916620779577}'),
	(69, 395797, '{15.473887496433008,15.645993357467205,16.16219231035484,15.904115070687794,15.732038871466102,15.645993357467205,16.076171503886144,15.732038871466102,15.645993357467205,15.990145757614073,15.904115070687794,15.990145757614073,15.818079442255566,15.732038871466102,15.990145757614073,15.818079442255566,16.16219231035484,15.38782714769286,16.076171503886144,16.076171503886144,15.818079442255566,15.818079442255566,15.559942899407133,15.990145757614073,15.818079442255566,15.818079442255566,15.818079442255566,15.990145757614073,15.904115070687794,15.818079442255566,16.076171503886144,16.076171503886144,15.990145757614073,15.904115070687794,15.990145757614073,16.420225099447862,16.420225099447862,16.33421910728498,15.904115070687794,16.33421910728498,16.16219231035484,16.506226155209333,16.420225099447862,15.990145757614073,15.990145757614073,16.506226155209333,16.33421910728498,15.990145757614073,15.990145757614073,16.506226155209333,16.076171503886144,16.248208177870765,15.990145757614073,16.33421910728498,16.420225099447862,16.16219231035484,16.33421910728498,16.592222275419317,16.33421910728498,16.076171503886144}'),
	(31, 395845, '{5.0288699999999995,5.0332799999999995,5.02446}'),
	(32, 395845, '{0.108,0.108,0.11}'),
	(33, 395845, '{0.08,0.074,0.083}'),
	(34, 395845, '{3.306,3.313,3.305}'),
	(35, 395845, '{0.255,0.26,0.245}'),
	(70, 395797, '{13.407072130575898,13.23470855632877,13.148519317605405,13.320892827032822,13.148519317605405,12.976125932662171,12.976125932662171,13.23470855632877,13.148519317605405,13.23470855632877,13.148519317605405,12.976125932662171,13.148519317605405,12.889921784723356,13.407072130575898,13.407072130575898,12.889921784723356,13.320892827032822,12.976125932662171,13.06232511000303,13.06232511000303,13.148519317605405,13.579415839614967,13.493246467817244,13.148519317605405,13.493246467817244,13.06232511000303,13.66558024682763,13.493246467817244,13.837894170928848,13.407072130575898,13.320892827032822,13.06232511000303,13.493246467817244,13.407072130575898,13.66558024682763,13.751739690312888,13.579415839614967,13.320892827032822,13.493246467817244,13.751739690312888,13.579415839614967,13.66558024682763,13.407072130575898,13.23470855632877,13.579415839614967,13.320892827032822,13.407072130575898,13.23470855632877,13.66558024682763,13.579415839614967,13.66558024682763,13.66558024682763,13.493246467817244,14.010188246982125,13.320892827032822,13.751739690312888,13.579415839614967,13.924043689532937,13.493246467817244}'),
	(71, 395797, '{12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12}'),
	(72, 395797, '{1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1}'),
	(73, 395797, '{0.0639269406392694,0.0410958904109589,0.0091324200913242,-0.0273972602739726,-0.0502283105022831,-0.0821917808219178,-0.1050228310502283,-0.1324200913242009,-0.1643835616438356,-0.182648401826484,-0.2009132420091324,-0.228310502283105,-0.2420091324200913,-0.2511415525114155,-0.2602739726027397,-0.2785388127853881,-0.2831050228310502,-0.2968036529680365,-0.2876712328767123,-0.2785388127853881,-0.2785388127853881,-0.273972602739726,-0.2694063926940639,-0.2465753424657534,-0.2374429223744292,-0.2191780821917808,-0.2009132420091324,-0.1780821917808219,-0.1598173515981735,-0.1278538812785388,-0.1095890410958904,-0.0821917808219178,-0.0593607305936073,-0.0273972602739726,0.0045662100456621,0.0273972602739726,0.0502283105022831,0.0730593607305936,0.1050228310502283,0.1232876712328767,0.1415525114155251,0.1643835616438356,0.1780821917808219,0.2009132420091324,0.2146118721461187,0.2191780821917808,0.2328767123287671,0.2420091324200913,0.2420091324200913,0.2420091324200913,0.2465753424657534,0.2420091324200913,0.2328767123287671,0.228310502283105,0.2191780821917808,0.2054794520547945,0.182648401826484,0.1689497716894977,0.1598173515981735,0.1324200913242009}'),
	(74, 395797, '{-0.3059360730593607,-0.3059360730593607,-0.3105022831050228,-0.3059360730593607,-0.3013698630136986,-0.2968036529680365,-0.2876712328767123,-0.2694063926940639,-0.2511415525114155,-0.2465753424657534,-0.2191780821917808,-0.1963470319634703,-0.1780821917808219,-0.1461187214611872,-0.1278538812785388,-0.1004566210045662,-0.0776255707762557,-0.0410958904109589,-0.0182648401826484,0.0182648401826484,0.045662100456621,0.0639269406392694,0.091324200913242,0.1278538812785388,0.1461187214611872,0.1598173515981735,0.182648401826484,0.1963470319634703,0.2191780821917808,0.2237442922374429,0.2374429223744292,0.2511415525114155,0.2465753424657534,0.2557077625570776,0.2557077625570776,0.2511415525114155,0.2420091324200913,0.228310502283105,0.228310502283105,0.2054794520547945,0.2009132420091324,0.1735159817351598,0.1643835616438356,0.1461187214611872,0.1187214611872146,0.1004566210045662,0.0776255707762557,0.045662100456621,0.0273972602739726,-0.0045662100456621,-0.0182648401826484,-0.0547945205479452,-0.0776255707762557,-0.1004566210045662,-0.1278538812785388,-0.1461187214611872,-0.1643835616438356,-0.1735159817351598,-0.182648401826484,-0.2146118721461187}'),
	(75, 395797, '{-0.2374429223744292,-0.2328767123287671,-0.2374429223744292,-0.2374429223744292,-0.2420091324200913,-0.2465753424657534,-0.2465753424657534,-0.2511415525114155,-0.2511415525114155,-0.2557077625570776,-0.2465753424657534,-0.2511415525114155,-0.2602739726027397,-0.2648401826484018,-0.2648401826484018,-0.2694063926940639,-0.2648401826484018,-0.2648401826484018,-0.2648401826484018,-0.2694063926940639,-0.2694063926940639,-0.2648401826484018,-0.2694063926940639,-0.273972602739726,-0.273972602739726,-0.2785388127853881,-0.2876712328767123,-0.2785388127853881,-0.2922374429223744,-0.2831050228310502,-0.2876712328767123,-0.2922374429223744,-0.2876712328767123,-0.2968036529680365,-0.2922374429223744,-0.2922374429223744,-0.2922374429223744,-0.2922374429223744,-0.3105022831050228,-0.3105022831050228,-0.3059360730593607,-0.3059360730593607,-0.3059360730593607,-0.3059360730593607,-0.3150684931506849,-0.3059360730593607,-0.3150684931506849,-0.3150684931506849,-0.3150684931506849,-0.3150684931506849,-0.3242009132420091,-0.319634703196347,-0.3287671232876712,-0.3287671232876712,-0.3242009132420091,-0.3242009132420091,-0.3242009132420091,-0.3333333333333333,-0.3378995433789954,-0.3378995433789954}'),
	(76, 395797, '{0.273972602739726,0.2785388127853881,0.2785388127853881,0.2831050228310502,0.2785388127853881,0.2648401826484018,0.2602739726027397,0.2511415525114155,0.2328767123287671,0.2146118721461187,0.182648401826484,0.1735159817351598,0.1461187214611872,0.1232876712328767,0.0958904109589041,0.0684931506849315,0.0365296803652968,0.0182648401826484,-0.0091324200913242,-0.0410958904109589,-0.0639269406392694,-0.091324200913242,-0.1187214611872146,-0.1506849315068493,-0.1643835616438356,-0.1917808219178082,-0.2100456621004566,-0.2191780821917808,-0.2420091324200913,-0.2602739726027397,-0.2694063926940639,-0.273972602739726,-0.2785388127853881,-0.2785388127853881,-0.2785388127853881,-0.2785388127853881,-0.2694063926940639,-0.2694063926940639,-0.2511415525114155,-0.2465753424657534,-0.228310502283105,-0.2146118721461187,-0.1872146118721461,-0.1780821917808219,-0.1506849315068493,-0.1278538812785388,-0.1050228310502283,-0.0730593607305936,-0.0593607305936073,-0.0228310502283105,-0.0045662100456621,0.0319634703196347,0.0547945205479452,0.0684931506849315,0.1004566210045662,0.1141552511415525,0.1324200913242009,0.1461187214611872,0.1643835616438356,0.1780821917808219}'),
	(77, 395797, '{0.0776255707762557,0.0502283105022831,0.0228310502283105,0,-0.0410958904109589,-0.0593607305936073,-0.091324200913242,-0.1187214611872146,-0.1415525114155251,-0.1780821917808219,-0.1963470319634703,-0.2146118721461187,-0.228310502283105,-0.2511415525114155,-0.2511415525114155,-0.2602739726027397,-0.273972602739726,-0.2648401826484018,-0.2694063926940639,-0.2694063926940639,-0.2648401826484018,-0.2557077625570776,-0.2465753424657534,-0.2374429223744292,-0.228310502283105,-0.2054794520547945,-0.1872146118721461,-0.1643835616438356,-0.136986301369863,-0.1141552511415525,-0.091324200913242,-0.0593607305936073,-0.0365296803652968,-0.0045662100456621,0.0045662100456621,0.0410958904109589,0.0684931506849315,0.091324200913242,0.1141552511415525,0.136986301369863,0.1552511415525114,0.1780821917808219,0.1963470319634703,0.2146118721461187,0.2237442922374429,0.2374429223744292,0.2465753424657534,0.2511415525114155,0.2557077625570776,0.2557077625570776,0.2602739726027397,0.2511415525114155,0.2374429223744292,0.2420091324200913,0.228310502283105,0.2237442922374429,0.2009132420091324,0.1872146118721461,0.1689497716894977,0.1415525114155251}'),
	(78, 395797, '{-0.2328767123287671,-0.2374429223744292,-0.228310502283105,-0.2374429223744292,-0.2420091324200913,-0.2420091324200913,-0.2420091324200913,-0.2465753424657534,-0.2511415525114155,-0.2511415525114155,-0.2465753424657534,-0.2465753424657534,-0.2557077625570776,-0.2511415525114155,-0.2557077625570776,-0.2557077625570776,-0.2602739726027397,-0.2602739726027397,-0.2694063926940639,-0.2602739726027397,-0.2648401826484018,-0.2648401826484018,-0.2694063926940639,-0.2694063926940639,-0.2694063926940639,-0.273972602739726,-0.2694063926940639,-0.273972602739726,-0.273972602739726,-0.273972602739726,-0.2831050228310502,-0.2831050228310502,-0.2876712328767123,-0.2876712328767123,-0.2831050228310502,-0.2922374429223744,-0.2876712328767123,-0.2922374429223744,-0.2922374429223744,-0.2968036529680365,-0.3013698630136986,-0.2968036529680365,-0.3013698630136986,-0.3013698630136986,-0.3059360730593607,-0.3013698630136986,-0.3059360730593607,-0.3105022831050228,-0.3059360730593607,-0.3105022831050228,-0.3105022831050228,-0.3105022831050228,-0.3287671232876712,-0.319634703196347,-0.3242009132420091,-0.3242009132420091,-0.3242009132420091,-0.3287671232876712,-0.3242009132420091,-0.3333333333333333}'),
	(79, 395797, '{-0.0639269406392694,-0.0273972602739726,0.0045662100456621,0.0228310502283105,0.0593607305936073,0.091324200913242,0.1141552511415525,0.136986301369863,0.1598173515981735,0.1917808219178082,0.2100456621004566,0.2328767123287671,0.2511415525114155,0.2602739726027397,0.273972602739726,0.2831050228310502,0.2831050228310502,0.2922374429223744,0.2922374429223744,0.2922374429223744,0.2876712328767123,0.2785388127853881,0.2648401826484018,0.2648401826484018,0.2420091324200913,0.2237442922374429,0.2054794520547945,0.1872146118721461,0.1598173515981735,0.1278538812785388,0.1095890410958904,0.0867579908675799,0.0593607305936073,0.0365296803652968,0.0091324200913242,-0.0182648401826484,-0.0410958904109589,-0.0776255707762557,-0.0958904109589041,-0.1187214611872146,-0.136986301369863,-0.1598173515981735,-0.1735159817351598,-0.1917808219178082,-0.2054794520547945,-0.2100456621004566,-0.2237442922374429,-0.228310502283105,-0.2328767123287671,-0.2328767123287671,-0.2374429223744292,-0.2328767123287671,-0.228310502283105,-0.2191780821917808,-0.2146118721461187,-0.1917808219178082,-0.182648401826484,-0.1643835616438356,-0.1461187214611872,-0.1278538812785388}'),
	(80, 395797, '{0.273972602739726,0.273972602739726,0.2694063926940639,0.2785388127853881,0.273972602739726,0.2648401826484018,0.2557077625570776,0.2420091324200913,0.228310502283105,0.2100456621004566,0.1917808219178082,0.1643835616438356,0.1506849315068493,0.1278538812785388,0.0958904109589041,0.0639269406392694,0.0410958904109589,0.0182648401826484,-0.0182648401826484,-0.0502283105022831,-0.0730593607305936,-0.0958904109589041,-0.1278538812785388,-0.1552511415525114,-0.1689497716894977,-0.1917808219178082,-0.2191780821917808,-0.2328767123287671,-0.2465753424657534,-0.2557077625570776,-0.273972602739726,-0.2831050228310502,-0.2785388127853881,-0.2922374429223744,-0.2785388127853881,-0.2831050228310502,-0.2831050228310502,-0.2648401826484018,-0.2557077625570776,-0.2465753424657534,-0.2328767123287671,-0.2146118721461187,-0.1917808219178082,-0.1689497716894977,-0.1506849315068493,-0.1278538812785388,-0.1050228310502283,-0.0867579908675799,-0.0547945205479452,-0.0319634703196347,0,0.0182648401826484,0.0365296803652968,0.0684931506849315,0.0821917808219178,0.1095890410958904,0.1324200913242009,0.1461187214611872,0.1643835616438356,0.1689497716894977}'),
	(81, 395797, '{-0.2328767123287671,-0.2420091324200913,-0.2420091324200913,-0.2374429223744292,-0.2465753424657534,-0.2465753424657534,-0.2465753424657534,-0.2511415525114155,-0.2511415525114155,-0.2511415525114155,-0.2511415525114155,-0.2557077625570776,-0.2557077625570776,-0.2602739726027397,-0.2602739726027397,-0.2648401826484018,-0.2602739726027397,-0.2602739726027397,-0.2694063926940639,-0.2648401826484018,-0.2694063926940639,-0.273972602739726,-0.2785388127853881,-0.2694063926940639,-0.2694063926940639,-0.273972602739726,-0.2876712328767123,-0.273972602739726,-0.2785388127853881,-0.2831050228310502,-0.2876712328767123,-0.2922374429223744,-0.2922374429223744,-0.2876712328767123,-0.2876712328767123,-0.2922374429223744,-0.2968036529680365,-0.2922374429223744,-0.2968036529680365,-0.2968036529680365,-0.3059360730593607,-0.3059360730593607,-0.3150684931506849,-0.3059360730593607,-0.3059360730593607,-0.3150684931506849,-0.3105022831050228,-0.3105022831050228,-0.3150684931506849,-0.3150684931506849,-0.319634703196347,-0.319634703196347,-0.319634703196347,-0.3242009132420091,-0.3242009132420091,-0.319634703196347,-0.3378995433789954,-0.3333333333333333,-0.3287671232876712,-0.3287671232876712}'),
	(82, 395797, '{-0.2648401826484018,-0.2785388127853881,-0.273972602739726,-0.273972602739726,-0.273972602739726,-0.273972602739726,-0.2557077625570776,-0.2420091324200913,-0.2237442922374429,-0.2146118721461187,-0.1872146118721461,-0.1598173515981735,-0.1461187214611872,-0.1232876712328767,-0.0958904109589041,-0.0684931506849315,-0.0410958904109589,-0.0136986301369863,0.0136986301369863,0.045662100456621,0.0684931506849315,0.1004566210045662,0.1278538812785388,0.1461187214611872,0.182648401826484,0.1872146118721461,0.2191780821917808,0.228310502283105,0.2420091324200913,0.2557077625570776,0.2694063926940639,0.2785388127853881,0.2831050228310502,0.2831050228310502,0.2831050228310502,0.2831050228310502,0.273972602739726,0.273972602739726,0.2557077625570776,0.2374429223744292,0.228310502283105,0.2146118721461187,0.2009132420091324,0.1780821917808219,0.1461187214611872,0.1324200913242009,0.0958904109589041,0.0821917808219178,0.0547945205479452,0.0319634703196347,0.0136986301369863,-0.0136986301369863,-0.0410958904109589,-0.0593607305936073,-0.091324200913242,-0.1004566210045662,-0.1232876712328767,-0.1506849315068493,-0.1598173515981735,-0.1735159817351598}'),
	(83, 395797, '{-0.0547945205479452,-0.0273972602739726,0,0.0273972602739726,0.0684931506849315,0.0867579908675799,0.1095890410958904,0.1461187214611872,0.1780821917808219,0.1963470319634703,0.2146118721461187,0.2328767123287671,0.2511415525114155,0.2602739726027397,0.273972602739726,0.2831050228310502,0.2922374429223744,0.3013698630136986,0.2968036529680365,0.2968036529680365,0.2876712328767123,0.2831050228310502,0.2648401826484018,0.2602739726027397,0.2465753424657534,0.2237442922374429,0.2054794520547945,0.1872146118721461,0.1598173515981735,0.136986301369863,0.1232876712328767,0.0867579908675799,0.0547945205479452,0.0365296803652968,0.0091324200913242,-0.0136986301369863,-0.0410958904109589,-0.0593607305936073,-0.0958904109589041,-0.1141552511415525,-0.1324200913242009,-0.1552511415525114,-0.1780821917808219,-0.1917808219178082,-0.2009132420091324,-0.2191780821917808,-0.2237442922374429,-0.2328767123287671,-0.2328767123287671,-0.2374429223744292,-0.2374429223744292,-0.228310502283105,-0.2191780821917808,-0.2191780821917808,-0.2100456621004566,-0.1963470319634703,-0.1780821917808219,-0.1552511415525114,-0.1415525114155251,-0.1187214611872146}'),
	(36, 395845, '{0.287,0.295,0.281}'),
	(37, 395845, '{21.15487539000003,20.72715944000001,21.06933220000002}'),
	(38, 395845, '{5.02005,5.00535,5.00241}'),
	(39, 395845, '{0.045439999999999994,0.04552,0.04632}'),
	(40, 395845, '{3.309,3.304,3.304}'),
	(84, 395797, '{-0.2511415525114155,-0.2511415525114155,-0.2557077625570776,-0.2511415525114155,-0.2602739726027397,-0.2602739726027397,-0.2557077625570776,-0.2602739726027397,-0.2694063926940639,-0.2648401826484018,-0.2602739726027397,-0.2602739726027397,-0.273972602739726,-0.273972602739726,-0.2785388127853881,-0.2785388127853881,-0.273972602739726,-0.2785388127853881,-0.2694063926940639,-0.2876712328767123,-0.2876712328767123,-0.2876712328767123,-0.2922374429223744,-0.2876712328767123,-0.2876712328767123,-0.2922374429223744,-0.2922374429223744,-0.2876712328767123,-0.2922374429223744,-0.2922374429223744,-0.2968036529680365,-0.3013698630136986,-0.3105022831050228,-0.3059360730593607,-0.3059360730593607,-0.3105022831050228,-0.3105022831050228,-0.3150684931506849,-0.3150684931506849,-0.3150684931506849,-0.319634703196347,-0.3150684931506849,-0.319634703196347,-0.319634703196347,-0.3242009132420091,-0.3242009132420091,-0.3333333333333333,-0.3287671232876712,-0.3287671232876712,-0.3378995433789954,-0.3378995433789954,-0.3333333333333333,-0.3378995433789954,-0.3333333333333333,-0.3424657534246575,-0.3424657534246575,-0.3424657534246575,-0.3470319634703196,-0.3424657534246575,-0.3470319634703196}'),
	(85, 395797, '{21.53902179997408,21.852871063385464,20.963461262206465,20.85879020888501,20.91112664680395,20.544733297860148,20.335325549382787,20.282969051208056,20.178250580256645,19.811678428566893,19.025865214625355,18.81624553400684,18.44934062441439,18.44934062441439,17.9774738632791,17.66281353576801,17.45300329895258,16.613468603455203,17.138232885210755,16.613468603455203,16.928349219051597,15.9835088004304,15.825977450094115,16.613468603455203,15.9835088004304,15.563388374100896,15.668429529475361,15.825977450094115,15.773463317955247,16.29852181116189,16.613468603455203,16.613468603455203,16.98082289073386,16.823396364244218,16.71843615956027,17.872594422417933,18.02991083376719,17.50545861040814,17.767707647093857,18.86865319892081,18.606596570842385,18.606596570842385,19.13066407781389,19.60216844831507,20.44003307208436,20.12588860709866,20.544733297860148,21.015794055282868,20.44003307208436,21.434390818991005,21.852871063385464,21.53902179997408,21.748261920651885,22.00977113475028,22.21894577143371,22.166654839387093,22.166654839387093,21.800567401660828,21.643645500021194,22.062067521234894}'),
	(86, 395797, '{32.12145441786379,30.562210580724013,31.134119888484747,28.58485784368213,25.770474573020465,24.83117866043972,21.643645500021194,19.96879173460343,17.40054615234135,14.61768620949988,12.408720397754223,9.722007068741505,7.136088951116108,4.228168242490256,1.5266393511524257,-0.7549488093554828,-3.731598884867253,-3.997662744846366,-6.234493007674018,-8.474718895774458,-11.413508750825713,-12.590670442913733,-12.91187824883741,-13.715205197525165,-14.518971914542362,-14.14382600726708,-14.036659071687382,-14.62617407590892,-14.84060189837237,-13.875923336353935,-12.697731909116555,-10.344178870042242,-10.344178870042242,-8.367964245777785,-6.660940433479027,-4.636411513079793,-2.1893718715125488,-0.011720495954705257,2.6926076545962587,4.968905790821054,8.40322170778245,10.828886410636642,13.513611161929248,16.29852181116189,18.50176110446955,20.23061072822952,22.68948238308849,25.56179272514578,26.08344320003198,27.803610967602026,30.510208102051365,32.744702526851825,32.79662829402923,33.83477009106946,34.61291008098078,35.18329241921083,35.13144834082618,34.04231314150252,34.61291008098078,32.84855228125525}'),
	(87, 395797, '{20.02115918446293,19.864051356846403,20.806451948259337,21.172781502459202,21.329752555551295,20.91112664680395,21.06812502622347,21.695954620168777,22.27123488571351,21.695954620168777,21.852871063385464,22.166654839387093,21.852871063385464,22.166654839387093,21.643645500021194,21.434390818991005,20.963461262206465,21.643645500021194,20.91112664680395,20.649426228236052,20.91112664680395,20.70176995812517,20.75411186473616,19.6545486838304,20.335325549382787,18.973463039038506,18.973463039038506,18.65901155754318,18.86865319892081,17.66281353576801,17.610363728623497,17.243163699648903,17.29562635288221,17.08576472362074,16.77091718073325,16.4035114308017,15.878489741090561,16.088520497523632,15.9835088004304,15.878489741090561,16.560982068137037,16.193524833918218,16.4035114308017,15.668429529475361,16.088520497523632,16.03601556916101,16.141023585711537,16.613468603455203,16.665953300531783,17.348087170382087,17.66281353576801,17.29562635288221,17.66281353576801,18.187210747766585,18.187210747766585,18.39691831285677,18.86865319892081,19.13066407781389,19.60216844831507,20.178250580256645}'),
	(88, 395797, '{19.864051356846403,23.368886716878933,24.309094501890968,26.761319173024276,29.990084942916155,29.990084942916155,32.12145441786379,32.588914543781584,34.146074012587405,34.197951785234636,35.494319693026455,35.59798128522925,34.87220136908354,34.71663191563971,34.197951785234636,31.80973413716083,31.75777451609315,30.042105310250236,27.75151346811822,26.86558075301241,25.248715778546057,22.375807661731187,19.70692709224977,18.50176110446955,15.405812824720897,12.25081216540866,10.03834210197806,6.924795313110053,4.4398452095308585,1.8447215707997202,-1.0735894167110018,-2.2425253555863947,-4.423464575301978,-6.980856915109598,-9.008608204117309,-10.985683516141535,-12.376570909296788,-13.715205197525165,-13.50094170810803,-14.62617407590892,-15.162302407158904,-14.786992004753529,-15.269551590321043,-14.25100076779836,-13.34026460532641,-12.965419711535787,-11.62746805006418,-10.504528812105491,-9.008608204117309,-7.460861783295513,-5.00914253259225,-0.9673682635243495,-0.33020126396718297,2.6396289612412147,4.75730415077237,7.769790054006762,10.354610079749136,13.618796282287121,16.665953300531783,18.44934062441439}'),
	(89, 395797, '{16.193524833918218,16.508493694384015,16.665953300531783,16.823396364244218,16.928349219051597,17.243163699648903,17.767707647093857,17.767707647093857,17.66281353576801,18.50176110446955,18.34449416960524,18.44934062441439,19.13066407781389,19.4450167772834,20.02115918446293,20.12588860709866,19.96879173460343,20.649426228236052,21.015794055282868,20.963461262206465,21.852871063385464,21.695954620168777,21.06812502622347,21.852871063385464,21.957472929740334,22.166654839387093,21.48670721969461,22.11436208938403,22.166654839387093,21.957472929740334,21.957472929740334,22.375807661731187,21.643645500021194,21.329752555551295,21.48670721969461,20.649426228236052,20.387680222944482,20.178250580256645,19.549786385513016,19.70692709224977,19.392629231473165,18.81624553400684,18.554179753215067,17.66281353576801,18.02991083376719,17.872594422417933,17.033294725526048,17.033294725526048,16.508493694384015,17.19069921048913,16.2460242423374,15.825977450094115,16.2460242423374,16.03601556916101,16.03601556916101,15.563388374100896,15.563388374100896,16.03601556916101,15.405812824720897,16.193524833918218}'),
	(90, 395797, '{-12.162502562704049,-11.199580577378356,-10.076967786269734,-8.261217329081319,-6.234493007674018,-4.263774510460735,-1.445423467874889,0.041352978038730726,3.592956369823696,4.75730415077237,7.875380698763593,10.776196481940588,13.303218723296368,15.353283956467067,18.239640387252393,21.06812502622347,22.323522182416355,25.457440967750927,26.29205287231639,29.365700871273475,29.938062785700822,32.12145441786379,32.744702526851825,34.04231314150252,33.5234022228733,35.02775486863811,35.494319693026455,34.30170200565044,34.45731402680963,33.36769429645278,32.64084565191115,31.6018849504444,30.094123887887235,28.116158219960653,26.813450863623757,24.62236670749894,21.172781502459202,20.12588860709866,16.508493694384015,14.5651296775618,11.987594687753699,8.667072120282683,6.6077986212583255,3.8576609859667315,2.321717090604352,-0.33020126396718297,-2.6146532192419727,-5.5417786493082986,-6.714255029310834,-9.435859021818715,-9.222218119437684,-12.376570909296788,-12.376570909296788,-13.929499959345776,-14.46537377057416,-14.786992004753529,-15.162302407158904,-14.786992004753529,-14.679778093736559,-12.590670442913733}'),
	(91, 395797, '{17.50545861040814,17.50545861040814,17.348087170382087,16.98082289073386,16.71843615956027,16.98082289073386,16.456003482003325,16.560982068137037,15.931000191138082,16.141023585711537,15.9835088004304,16.508493694384015,16.351017540585644,16.193524833918218,15.931000191138082,16.508493694384015,16.29852181116189,16.456003482003325,16.875873710285987,17.40054615234135,17.138232885210755,17.557912086900842,17.71526150852742,18.239640387252393,18.239640387252393,18.763836038933732,19.183060765798245,19.864051356846403,19.91642245879484,20.178250580256645,19.75930367376486,20.44003307208436,20.282969051208056,21.329752555551295,20.544733297860148,21.382072597673186,21.852871063385464,21.695954620168777,21.905172906015196,21.957472929740334,22.11436208938403,21.59133456001973,21.27743069243502,22.00977113475028,21.905172906015196,21.905172906015196,22.21894577143371,21.643645500021194,20.75411186473616,20.492384096992737,20.91112664680395,20.44003307208436,20.75411186473616,19.96879173460343,19.4450167772834,18.86865319892081,19.07826556082,18.39691831285677,18.34449416960524,18.239640387252393}'),
	(92, 395797, '{-0.48946732263152626,-2.880516157702914,-4.5831719010859615,-6.287792196376586,-9.489274090722802,-10.130406122044178,-12.804801177189347,-13.608069544621685,-14.518971914542362,-14.679778093736559,-15.00144333424646,-15.162302407158904,-15.00144333424646,-13.661636393917888,-13.661636393917888,-12.590670442913733,-12.537142634980455,-10.076967786269734,-8.741639364987577,-7.407520192807397,-5.062397500092857,-2.1893718715125488,0.14749422442741889,3.3282045786393155,5.2862518018698665,7.769790054006762,10.670811044679112,13.408418642786046,16.03601556916101,17.82015195165991,20.23061072822952,23.473383246084495,24.10021016312544,26.344200782220696,29.15751551595008,30.042105310250236,31.39400721701395,32.744702526851825,34.197951785234636,34.146074012587405,34.35357445378327,34.87220136908354,34.30170200565044,35.079602490695834,33.5753013099868,31.965602300490218,30.874187914334016,29.990084942916155,28.06407150370228,27.490998999142676,24.41352580925968,22.375807661731187,20.073524808564343,17.29562635288221,15.300753245326632,12.619238755232345,10.03834210197806,7.241724527938004,4.1752442897759465,3.010440122636055}'),
	(93, 395797, '{1.0699462890625,0.859375,0.66162109375,0.4266357421875,0.208740234375,0.01220703125,0.0067138671875,0.00732421875,0.008544921875,0.0079345703125,0.0103759765625,0.0079345703125,0.013427734375,0.0067138671875,0.0030517578125,0.006103515625,0.001220703125,0.0054931640625,0.0091552734375,0.0091552734375,0.0128173828125,0.0103759765625,0.0048828125,0.0030517578125,0.006103515625,0.0128173828125,0.010986328125,0.0140380859375,0.009765625,0.0128173828125,0.0115966796875,0.00732421875,0.0146484375,39.9993896484375,0.010986328125,0.0439453125,0.28564453125,0.50537109375,0.731201171875,0.9405517578125,1.1383056640625,1.334228515625,1.514892578125,1.6748046875,1.8035888671875,1.9354248046875,2.0330810546875,2.11181640625,2.16796875,2.208251953125,2.21435546875,2.1942138671875,2.152099609375,2.0831298828125,2.0050048828125,1.8994140625,1.7633056640625,1.622314453125,1.448974609375,1.2701416015625}'),
	(94, 395797, '{1.9268798828125,2.03857421875,2.113037109375,2.1673583984375,2.198486328125,2.2100830078125,2.1893310546875,2.149658203125,2.0916748046875,2.0001220703125,1.8939208984375,1.76513671875,1.6156005859375,1.4495849609375,1.275634765625,1.070556640625,0.8685302734375,0.6494140625,0.4315185546875,0.194091796875,0.013427734375,0.013427734375,0.0164794921875,0.0128173828125,0.00732421875,0.0042724609375,0.008544921875,0.001220703125,0.008544921875,0.0079345703125,0.0152587890625,0.008544921875,0.009765625,0.006103515625,0.008544921875,0.003662109375,0.0030517578125,0.009765625,0.01220703125,0.009765625,0.0042724609375,0.0048828125,0.0128173828125,0.006103515625,0.009765625,0.009765625,0.0164794921875,0.00732421875,0.006103515625,0.0018310546875,0.0555419921875,0.28076171875,0.50048828125,0.7305908203125,0.941162109375,1.134033203125,1.33544921875,1.5087890625,1.676025390625,1.8109130859375}'),
	(95, 395797, '{0.0201416015625,0.01953125,0.00732421875,0.00732421875,0.006103515625,0.0537109375,0.2752685546875,0.504150390625,0.721435546875,0.9375,1.143798828125,1.3360595703125,1.505126953125,1.6717529296875,1.8157958984375,1.937255859375,2.0306396484375,2.113037109375,2.1783447265625,2.2088623046875,2.2161865234375,2.1990966796875,2.15087890625,2.0855712890625,2.0025634765625,1.8939208984375,1.7724609375,1.6204833984375,1.4410400390625,1.2786865234375,1.0845947265625,0.8721923828125,0.6549072265625,0.4364013671875,0.1947021484375,0.0146484375,0.00244140625,0.009765625,0.015869140625,0.01220703125,0.0018310546875,0.001220703125,0.010986328125,0.0067138671875,0.01220703125,0.0128173828125,0.0067138671875,0.0115966796875,0.0140380859375,0,0.0030517578125,0.0048828125,0.010986328125,0.01953125,0.0067138671875,0.010986328125,0.0042724609375,0.0152587890625,0.0103759765625,0.0115966796875}'),
	(96, 395797, '{0.0115966796875,0.006103515625,0.0018310546875,0.00732421875,0.010986328125,0.0079345703125,0.018310546875,0.0030517578125,0.006103515625,0.013427734375,0.0079345703125,0.0030517578125,0.008544921875,0.0103759765625,0.00732421875,0.0152587890625,0.015869140625,0.0103759765625,0.008544921875,0.0225830078125,0.042724609375,0.2783203125,0.5157470703125,0.72509765625,0.9393310546875,1.1370849609375,1.33056640625,1.514892578125,1.6650390625,1.8133544921875,1.9342041015625,2.0343017578125,2.1142578125,2.1759033203125,2.20458984375,2.2137451171875,2.18994140625,2.1588134765625,2.081298828125,2.0098876953125,1.9012451171875,1.7645263671875,1.619873046875,1.4453125,1.2677001953125,1.0784912109375,0.8685302734375,0.6427001953125,0.4290771484375,0.20263671875,0.0164794921875,0.0042724609375,0.0091552734375,0.0140380859375,0.01220703125,39.9993896484375,0.0079345703125,0.010986328125,0.0048828125,0.0115966796875}'),
	(97, 395797, '{33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33,33}'),
	(41, 395845, '{0.0956,0.10296,0.09368}'),
	(42, 395845, '{1.9527400000000001,2.0006600000000003,1.93477}'),
	(43, 395845, '{0,0.0006000000000000001,0}'),
	(44, 395845, '{8.0564,8.047600000000001,8.0564}'),
	(45, 395845, '{0.004,0,0.002}'),
	(98, 395797, '{2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2}'),
	(99, 395797, '{19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19,19}'),
	(100, 395797, '{2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2}'),
	(101, 395797, '{5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5}'),
	(102, 395797, '{318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,318,319,319,319,319,319,319,319,319,319,319,319,319,319,319,319,319,319,319,319,319,319,319,319,319,319}'),
	(103, 395797, '{4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4}'),
	(104, 395797, '{3.9389473684210525,3.9578947368421047,3.9536842105263155,3.968421052631579,3.9515789473684206,3.9473684210526314,3.964210526315789,3.9557894736842103,3.9705263157894732,3.9473684210526314,3.974736842105263,3.9621052631578944,3.9431578947368418,3.9663157894736836,3.949473684210526,3.9536842105263155,3.9410526315789474,3.9536842105263155,3.964210526315789,3.9705263157894732,3.96,3.9368421052631577,3.9389473684210525,3.949473684210526,3.9557894736842103,3.9368421052631577,3.9621052631578944,3.9431578947368418,3.9515789473684206,3.9473684210526314,3.9389473684210525,3.9368421052631577,3.9536842105263155,3.96,3.9410526315789474,3.9536842105263155,3.968421052631579,3.9410526315789474,3.9515789473684206,3.949473684210526,3.9431578947368418,3.9473684210526314,3.9578947368421047,3.9326315789473685,3.9536842105263155,3.96,3.945263157894737,3.9578947368421047,3.9473684210526314,3.9621052631578944,3.934736842105263,3.9557894736842103,3.949473684210526,3.9473684210526314,3.9221052631578943,3.949473684210526,3.9410526315789474,3.96,3.9578947368421047,3.9515789473684206}'),
	(105, 395797, '{0.043,0.043,0.042,0.044,0.044,0.042,0.042,0.045,0.043,0.04,0.043,0.042,0.044,0.044,0.042,0.041,0.044,0.039,0.04,0.039,0.042,0.038,0.038,0.042,0.044,0.043,0.042,0.041,0.043,0.043,0.122,0.121,0.125,0.119,0.119,0.121,0.043,0.039,0.04,0.041,0.043,0.04,0.045,0.04,0.041,0.044,0.04,0.043,0.04,0.039,0.041,0.041,0.041,0.038,0.043,0.045,0.04,0.04,0.04,0.042}'),
	(106, 395797, '{19.49579831932773,19.41176470588235,19.579831932773107,19.41176470588235,19.579831932773107,19.663865546218485,19.49579831932773,19.579831932773107,19.579831932773107,19.579831932773107,19.41176470588235,19.327731092436974,19.49579831932773,19.49579831932773,19.49579831932773,19.327731092436974,19.327731092436974,19.41176470588235,19.49579831932773,19.579831932773107,19.49579831932773,19.49579831932773,19.49579831932773,19.41176470588235,19.49579831932773,19.49579831932773,19.49579831932773,19.41176470588235,19.41176470588235,19.49579831932773,19.831932773109244,20.252100840336134,20.588235294117645,21.008403361344538,21.596638655462183,21.84873949579832,19.49579831932773,19.579831932773107,19.327731092436974,19.327731092436974,19.579831932773107,19.327731092436974,19.49579831932773,19.663865546218485,19.49579831932773,19.579831932773107,19.41176470588235,19.41176470588235,19.579831932773107,19.243697478991596,19.49579831932773,19.663865546218485,19.41176470588235,19.327731092436974,19.49579831932773,19.49579831932773,19.579831932773107,19.747899159663866,19.41176470588235,19.49579831932773}'),
	(107, 395797, '{2.5,2.497,2.498,2.498,2.5,2.5,2.497,2.5,2.497,2.498,2.5,2.498,2.498,2.496,2.498,2.497,2.499,2.497,2.498,2.502,2.498,2.499,2.501,2.499,2.496,2.498,2.5,2.499,2.5,2.497,2.499,2.499,2.498,2.499,2.498,2.499,2.496,2.5,2.496,2.496,2.499,2.497,2.495,2.501,2.5,2.497,2.499,2.497,2.497,2.499,2.497,2.496,2.501,2.497,2.5,2.5,2.498,2.497,2.497,2.498}'),
	(108, 395797, '{1,1.002,1.001,1.001,1.002,1.002,1.001,1,1.002,1,1.001,1.001,1.001,1.001,1.001,1,1.002,1.001,1,1,1.001,1.002,1.001,1,1.002,1.001,1,1.001,1.001,1,1.001,1.002,1.002,1.002,1.002,1.001,1.001,1.002,1.003,0.999,1.001,1,1.001,1.002,1.001,1.001,1.001,1.003,1.002,1.001,1,1.001,1.003,1.002,1,1.001,0.999,0.999,0.999,1.001}'),
	(109, 395797, '{0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}'),
	(110, 395797, '{0.369072948378992,0.3760406354322061,0.37476318773850575,0.37267100278978454,0.38405056901030643,0.3877247436594297,0.37786595188268857,0.38426766940583096,0.39287985410647347,0.3933836994235588,0.385810973637236,0.38407771327079276,0.3993541626317119,0.3974963870834769,0.40229321171720106,0.4030181582395658,0.4026817382331328,0.41060360084687386,0.4010733914226033,0.4158511441105926,0.4125539820924821,0.4159263454995754,0.41459577946360426,0.4145454858042376,0.4206121448872821,0.41293285441228894,0.4191223687371191,0.4122253444125066,0.41171923575707214,0.4117698746153605,0.41937103228242256,0.41944560259963154,0.42374822860712985,0.41842532463839077,0.41692773456304916,0.42041381308566816,0.416126816095864,0.4217260233431531,0.4169527384753067,0.4107051474295682,0.4145203366862599,0.411617939351121,0.4174275282387333,0.4131095425820473,0.40843976755823486,0.41313477758054873,0.4127560906077739,0.41118715122749677,0.4065978651960501,0.41421842817083476,0.41321047332935884,0.4042578991578331,0.404850596316308,0.4033284507209787,0.41199767245505126,0.4073407442587071,0.4052109440479189,0.40894993484123093,0.40356101351420814,0.4057508655985947}'),
	(111, 395797, '{0.367856329883522,0.3694399745418956,0.36087506499505456,0.36949640774692066,0.37126966292883173,0.36363778524318807,0.36694832151350576,0.37143810286018714,0.3705951376245266,0.3752913562731861,0.3642965758317478,0.37008843685757314,0.3726430276365875,0.37595745593579344,0.3710168596488014,0.3712415821767643,0.3796550347538962,0.3717747537778059,0.381107609403933,0.37684375734183184,0.37995696918200395,0.3792978932839303,0.3840234228311589,0.3894417727894136,0.38952207282245843,0.3925081858053261,0.3895488358217563,0.3874557705131767,0.39037757874870316,0.39475935610138785,0.40133323815632294,0.39841327455389336,0.40208584406851716,0.4004490713272816,0.39718153841064174,0.4058022492327649,0.4000323166195258,0.40782672440961787,0.4018783694189612,0.40945946648022336,0.4087204383671278,0.40726395753944894,0.40549384975878217,0.41060360084687386,0.40787784653133663,0.4044125995522288,0.4067260445962256,0.40598204073781247,0.40312161560444276,0.40288879917404774,0.40518521555212816,0.40063126518801545,0.4092302557517457,0.4067260445962256,0.4090518919444958,0.41012091121884764,0.40374180307206564,0.40557097161254174,0.40083938533981267,0.40356101351420814}'),
	(46, 395845, '{4.046237390000016,4.73058291000001,5.158298860000031}'),
	(47, 395845, '{14.140333810000016,15.25239528000003,14.73913614}'),
	(48, 395845, '{15.94538,15.981320000000002,16.06518}'),
	(49, 395845, '{0.18620000000000003,0.1906,0.19840000000000002}'),
	(50, 395845, '{8.067400000000001,8.089400000000001,8.0564}'),
	(112, 395797, '{0.36521117717908325,0.3665788006653205,0.3621727141480078,0.36672096813262584,0.37334177759887804,0.3732021322685397,0.3731183199834086,0.37470754774298887,0.375152436647374,0.3794352951697211,0.3794352951697211,0.38293599767547953,0.3887987754777717,0.38965586943713565,0.38986984851390977,0.3929063883890219,0.3867555648924146,0.3917637913936374,0.3978895975734147,0.39757506029297235,0.40083938533981267,0.40229321171720106,0.40505654855972767,0.40843976755823486,0.39961512728259785,0.4023709470330631,0.4159514096079171,0.40539099779777227,0.404876346075998,0.40234503692987555,0.4120988755203102,0.41602659287280735,0.4080567235205277,0.4116939139921872,0.40052716455869203,0.4072895547210549,0.4122253444125066,0.4019561849622249,0.40332845072097867,0.4037159809491092,0.40815890374587294,0.4064439965565966,0.40762217180770427,0.398648704761957,0.3981515221607786,0.39966729976500337,0.3968664399569089,0.395049746545387,0.39560353638886714,0.3930920782159985,0.3981777051432263,0.3958933076213462,0.39449517929598493,0.39728651569235074,0.3973914652426407,0.3885305458663497,0.40629006964459774,0.3993541626317119,0.39555082790333723,0.39112461143064225}'),
	(113, 395797, '{0.3925081858053261,0.3866746903441023,0.3909913174174912,0.3882352792511411,0.38976287365978624,0.3945216049368557,0.3931716327238221,0.3913910632712274,0.3913644262505227,0.3994324699292975,0.3862700636083397,0.3921095788315707,0.3975226132166552,0.3931451163432339,0.39272061076245696,0.4003188820877385,0.3953662928674469,0.3999019917043163,0.39144433187484545,0.387939787904282,0.39019059710663484,0.3863780055033092,0.3917904012623313,0.3901371573204352,0.39088464948004925,0.3887987754777717,0.3955771830239917,0.38451176083212196,0.39872715060668906,0.3828270852734827,0.38877196084444365,0.39399275536274814,0.3835072803396541,0.39272061076245696,0.38834267490444047,0.3862970519097601,0.38274538063371466,0.3779762938187192,0.3994585689505236,0.3922159136345646,0.39242849680119446,0.3882352792511411,0.3902974547280018,0.3940985820515658,0.3992758399762406,0.38952207282245843,0.39940636920264305,0.3999019917043163,0.39823006594365556,0.3973127556788853,0.4077244609364932,0.4046445392492296,0.4102988103056669,0.4126803115139727,0.4116939139921872,0.41070514742956815,0.4068029328500892,0.412022975551802,0.41602659287280735,0.421627131086349}'),
	(114, 395797, '{199.9,199.9,199.9,199.9,199.9,195.5,195.5,195.5,195.5,195.5,185.3,185.3,185.3,185.3,185.3,170,170,170,170,170,150.6,150.6,150.6,150.6,150.6,128.4,128.4,128.4,128.4,128.4,104.9,104.9,104.9,104.9,104.9,82,82,82,82,82,60.8,60.8,60.8,60.8,60.8,42.9,42.9,42.9,42.9,42.9,29.8,29.8,29.8,29.8,29.8,21.9,21.9,21.9,21.9,21.9}'),
	(115, 395797, '{3.5,3.5,3.5,3.5,3.5,15.7,15.7,15.7,15.7,15.7,26.8,26.8,26.8,26.8,26.8,36,36,36,36,36,42.9,42.9,42.9,42.9,42.9,47,47,47,47,47,47.9,47.9,47.9,47.9,47.9,45.7,45.7,45.7,45.7,45.7,40.3,40.3,40.3,40.3,40.3,32.4,32.4,32.4,32.4,32.4,22.3,22.3,22.3,22.3,22.3,10.7,10.7,10.7,10.7,10.7}'),
	(116, 395797, '{100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100}'),
	(117, 395797, '{90.91796532261114,93.78563802401112,93.05732416348363,93.26857033070006,93.64642128214409,93.84387096322479,88.50983371417617,82.8299202096068,72.16103239605226,64.61697375363178,42.280108707261455,20.019887948008588,8.059810346121921,-2.0999735737329956,-11.051725435538913,-16.396856432742425,-20.227072221084143,-23.08298447503131,-23.852147837650193,-25.064016149533586,-24.988984342778735,-25.54559105959885,-24.902003000624916,-25.052542500128084,-25.0230137070954,-23.662904703352297,-23.350930055667277,-22.484000594151723,-21.22362036768152,-20.280104495589512,-19.904340139661258,-18.08684453219746,-16.38660103230535,-15.309255216288193,-13.67242025242183,-12.2906749138142,-10.140384330134566,-8.989013005859533,-5.5228367073125355,-3.0261171217676406,-1.055499739195568,1.7131107081415848,4.637205996800674,7.968428627270967,12.328800034049294,15.549047634323728,21.05349324418664,23.93682477403702,28.4662804293742,32.9278618329055,36.373464603598315,41.096756787613934,46.17510494255808,50.17049645091847,56.71022001224385,57.95217527572392,62.20817403858299,67.52469498067846,69.08583462107728,71.44471342824558}'),
	(118, 395797, '{-17.38987734809092,-15.94005297093588,-14.298896537363248,-13.121571304229462,-10.379045282901302,-8.474737029679204,-6.116895621062042,-3.686989909409533,-0.768591560074583,3.374847350213173,7.839815812629936,10.231344124190556,14.537369208046115,19.37107166665527,23.336996017432867,28.43005721316026,35.04934834954539,37.692474403399935,43.31445160099642,49.72971891708719,54.13816933658545,59.331437263383094,64.60467242405177,70.79255633362287,73.24119677733393,78.04144941282105,81.20963653888263,82.61881595764088,86.69183033657049,89.99314232332227,91.69220936615623,92.68173117304276,93.711466819311,93.98469587593745,94.07029635912467,94.4528525935726,92.4654249680735,92.63755099850788,86.93185289512431,84.90768321003205,76.22847091398255,66.9418651798913,46.67784214473762,36.206545804764254,18.117131630044696,5.139094273967984,-3.420671555646038,-10.287079168403295,-12.93432847567226,-16.695830991935736,-18.692606478955554,-19.94910032402072,-19.805273670202382,-20.912830008516778,-21.113245483297533,-21.293361351076157,-20.224181289973103,-19.73562396144547,-19.12910544084474,-17.72820346475919}'),
	(119, 395797, '{-15.390323504022035,-18.7658850113379,-20.364174746972708,-22.34387912191437,-23.45458991537396,-23.80394452295377,-23.814363542996603,-23.48958540040894,-23.198750363107706,-22.898589730089952,-22.25284021759728,-21.227404402141644,-20.950754876241376,-19.884642823924253,-18.46176966525144,-16.92088991912135,-15.579665441325574,-14.605417855018118,-12.441005786992605,-10.516875056207937,-8.882486597370246,-6.937761265617553,-4.01289535014638,-2.2113246711718944,0.4193917622864092,3.548598273685272,7.233528316263033,10.127780692193099,14.292428227950268,19.110584221781636,23.13924287614583,27.31750138883168,31.424746166639444,36.452895603492756,40.45987410784015,46.08246831692195,50.61747809435262,56.97841129258539,60.28605038342899,64.60467242405177,67.82048708070985,71.88226237192114,74.00251755034031,77.19342422042807,79.63680500238682,80.13903846716084,82.68284124434436,83.40688148431546,83.9921085970914,83.65888985887497,84.33865725560679,82.77840141373852,81.01267595070192,76.89881679303508,74.54822941452663,62.75545127213071,55.50460048699748,43.86466307902123,31.00180334513024,21.926709745456435}'),
	(120, 395797, '{32.77362960578306,36.67040766989174,42.7560141445909,49.3682845352615,53.54276938208701,59.59505147103273,63.66284826093114,68.30491434418624,73.90038466942964,77.21090911933686,80.03619059143313,84.67170958810665,86.93203341639936,88.40064442633906,89.99331778952423,93.263756165612,94.2192302990744,97.02143264484464,95.65678495187773,94.205809751333,94.50577791508057,93.6001840798373,92.63755099850788,85.08288434418871,80.87369286161235,71.30165799690761,58.03704761658146,40.903863483423265,24.073639050883486,8.668345820385142,-0.2381233567396066,-8.844585435027511,-11.430386695382595,-16.296614331321393,-18.773938206172602,-19.688706648752998,-20.01243808173308,-19.872263574431145,-21.30020715561716,-20.205158647286794,-20.588016999788465,-19.460855793929056,-19.349585693179392,-18.974336092539545,-17.684184598227034,-16.66295435910206,-15.752634494967879,-14.088206532963284,-12.897368358796825,-10.786412974450684,-10.128750743426338,-7.410577982807467,-5.243657449725106,-3.317738750817398,-0.656384757595049,1.8386741763913221,5.373894817691564,7.510535202345864,9.244914565700071,15.17458861041051}'),
	(121, 395797, '{1.0122552629298476,1.004089510950486,0.9888966973007391,0.9798233526442002,0.9586601450826578,0.9515212399448503,0.9417283033375207,0.9243955498367454,0.9073859080678655,0.9036478386591149,0.9008547466222748,0.8981339027276161,0.8884215195073105,0.8906104771680582,0.8923091545450813,0.8993283052955905,0.910590433061191,0.9191466278980183,0.9375818483372629,0.9461547950128605,0.9603502504786068,0.9808958306618314,0.99815008513441,1.013249429736736,1.0405524847281173,1.042592629477318,1.067673210870217,1.0772847974574689,1.0869348009167221,1.0985891276138966,1.1080961618570078,1.115026229534484,1.1165144322587397,1.1196599609814673,1.1217590266803534,1.1218125844207376,1.1178939128525778,1.1180237994615918,1.1102916930910227,1.101299152106847,1.0967692730411247,1.0951065301370329,1.0901959655385356,1.0815454422277895,1.0668299953801499,1.0660576720608252,1.049556734171729,1.0501907156159858,1.0424937224809485,1.0342998121858336,1.030747756484265,1.0253959014462306,1.0167516221097979,1.017811348126184,1.0090144654502944,1.0034916941679457,0.9967634111694095,0.9869725503987431,0.9843636802667383,0.9740042034320935}'),
	(122, 395797, '{1.1413665170788572,1.1446856339800657,1.1507937391146101,1.1522079597770476,1.1511238017807874,1.1437964119646753,1.145145472164914,1.141466148887022,1.1322046284804064,1.129065321002323,1.1188694515509956,1.1190606651712538,1.1065159215147662,1.1065306141525193,1.095254833380532,1.0904900112458191,1.0858877496395485,1.079338602706655,1.0728237263069034,1.074682853979791,1.0698482442794306,1.0663270319260427,1.0617289492368576,1.061151686969966,1.059055553955515,1.0513173221235665,1.049050352442016,1.0384593372838173,1.0315836043268445,1.0261527087100466,1.0139112090678417,1.0008921019408326,0.9898548012668926,0.9760079439627276,0.9744111024993571,0.9545748106287433,0.9436965331038834,0.9324586079070618,0.9205125646792895,0.9092651105314394,0.8985702361402375,0.8926376472463844,0.884566720498709,0.8798517964518549,0.877723149130178,0.8804885420696402,0.8811418636121198,0.8869875880803841,0.8931103331840061,0.9050298132517596,0.9125578476845329,0.9318181132066667,0.9369375860670496,0.9487785016060885,0.9673792450171737,0.976566659123905,0.9903134624245319,0.998482772763719,1.0144769083192147,1.0219772446222484}'),
	(123, 395797, '{0.9256452901474101,0.9348156987574245,0.9495879079313791,0.9597694281824014,0.9755783707120619,0.9953724715013903,1.010488220503642,1.0243518074749345,1.040848231554108,1.06471768310444,1.0790541433333467,1.0954957061263464,1.1102041217019945,1.1162983867642968,1.1285295077446436,1.135481815542469,1.1389480882679162,1.1476391910840429,1.146818433077241,1.1520261462776458,1.1493710312109842,1.1439207077721913,1.1374403843485248,1.146036720323315,1.1344948566343849,1.1265293981409996,1.116616935911814,1.117267450465972,1.1064580313905827,1.094333371480021,1.0914975784926397,1.0854242889820136,1.0768655440678274,1.0792380331611173,1.0696965665987423,1.0661046876488316,1.062353021666625,1.0564133057774339,1.050806897723717,1.0482748680219698,1.0395174196259707,1.034290976908057,1.0216768958778377,1.019106136795402,1.0135717309943646,0.9998130828245985,0.9948440865437278,0.987822269160871,0.9727137874213779,0.9630557029316658,0.9484165602195472,0.9401953366575739,0.9322398443976436,0.9164993982750147,0.9109756406581957,0.9022222798727756,0.8851127174162936,0.883677618693659,0.8821291721501162,0.8831585575721546}'),
	(124, 395797, '{1.113961315038432,1.111628558605979,1.1063543903263402,1.1013132668758856,1.0963503669007157,1.0924908700880835,1.0897972445073794,1.0820821815853432,1.0783386548539775,1.0773201397824836,1.0729127711037025,1.0665954516523661,1.057262925371281,1.0427252631647193,1.0369134119128942,1.0275823102522412,1.0208513181847556,1.0087638471481817,0.9959102918933044,0.9755386947901052,0.9642534342224055,0.958143996292496,0.9441276417843719,0.9242992204144838,0.9167740552743967,0.9082419011189943,0.8956329186666506,0.896850056478095,0.8849462507960264,0.8931350852997761,0.8914119274687939,0.8935091641242838,0.9039676794871022,0.9099650294522821,0.926469070183161,0.9383299088058475,0.9514900289906286,0.9657851817676312,0.9766836311555019,0.990239205741577,1.0048451150894906,1.0224226437971842,1.0326743538081102,1.0503117412297445,1.0581097541273898,1.0667924753216305,1.07457247219168,1.0839379090284562,1.085628275742106,1.088979116352403,1.0897293065788036,1.09321492976063,1.0863894349584309,1.0871023209672432,1.088356794729505,1.083901790137305,1.0753881333555797,1.0663199628119133,1.061985546693441,1.0583153815968325}'),
	(0, 395845, '{1425043204,1425043215,1425043226}'),
	(1, 395845, '{37,37,37}'),
	(2, 395845, '{0.44,0.5,0.56}'),
	(3, 395845, '{0.4,0.39,0.42}'),
	(4, 395845, '{0.38,0.38,0.38}'),
	(5, 395845, '{1,1,1}'),
	(6, 395845, '{87,87,87}'),
	(7, 395845, '{4124,4127,4130}'),
	(8, 395845, '{62340,62340,62340}'),
	(9, 395845, '{30944,30512,30952}'),
	(10, 395845, '{1,1,1}'),
	(51, 395845, '{0.14,0.147,0.153}'),
	(52, 395845, '{20.042813920000015,21.839220910000023,22.266936860000015}'),
	(53, 395845, '{20.042813920000015,20.213900300000034,20.556073060000017}'),
	(54, 395845, '{2.04259,1.9527400000000001,1.9647200000000002}'),
	(55, 395845, '{0.0014000000000000002,0.0028000000000000004,0}'),
	(56, 395845, '{8.0762,8.0652,8.0608}'),
	(57, 395845, '{0,0,0}'),
	(58, 395845, '{10.034260690000025,8.922199220000039,7.981224130000015}'),
	(59, 395845, '{16.79217270000001,16.449999940000026,15.851197610000014}'),
	(60, 395845, '{16.01127,15.96335,15.957360000000001}'),
	(61, 395845, '{0.1044,0.0834,0.0598}'),
	(62, 395845, '{8.069600000000001,8.0652,8.063}'),
	(63, 395845, '{0.077,0.067,0.046}'),
	(64, 395845, '{26.458553170000016,24.662146180000008,24.148887040000034}'),
	(65, 395845, '{21.668134530000003,21.668134530000003,21.411504960000002}'),
	(66, 395845, '{90,90,90}'),
	(67, 395845, '{3,3,3}'),
	(68, 395845, '{14.010188246982125,14.268592160970456,14.096327844133612}'),
	(69, 395845, '{15.473887496433008,15.645993357467205,16.16219231035484}'),
	(70, 395845, '{13.407072130575898,13.23470855632877,13.148519317605405}'),
	(71, 395845, '{12,12,12}'),
	(72, 395845, '{1,1,1}'),
	(73, 395845, '{0.0639269406392694,0.0410958904109589,0.0091324200913242}'),
	(74, 395845, '{-0.3059360730593607,-0.3059360730593607,-0.3105022831050228}');
INSERT INTO vorsta.hour_values VALUES
	(75, 395845, '{-0.2374429223744292,-0.2328767123287671,-0.2374429223744292}'),
	(76, 395845, '{0.273972602739726,0.2785388127853881,0.2785388127853881}'),
	(77, 395845, '{0.0776255707762557,0.0502283105022831,0.0228310502283105}'),
	(78, 395845, '{-0.2328767123287671,-0.2374429223744292,-0.228310502283105}'),
	(79, 395845, '{-0.0639269406392694,-0.0273972602739726,0.0045662100456621}'),
	(80, 395845, '{0.273972602739726,0.273972602739726,0.2694063926940639}'),
	(81, 395845, '{-0.2328767123287671,-0.2420091324200913,-0.2420091324200913}'),
	(82, 395845, '{-0.2648401826484018,-0.2785388127853881,-0.273972602739726}'),
	(83, 395845, '{-0.0547945205479452,-0.0273972602739726,0}'),
	(84, 395845, '{-0.2511415525114155,-0.2511415525114155,-0.2557077625570776}'),
	(85, 395845, '{21.53902179997408,21.852871063385464,20.963461262206465}'),
	(86, 395845, '{32.12145441786379,30.562210580724013,31.134119888484747}'),
	(87, 395845, '{20.02115918446293,19.864051356846403,20.806451948259337}'),
	(88, 395845, '{19.864051356846403,23.368886716878933,24.309094501890968}'),
	(89, 395845, '{16.193524833918218,16.508493694384015,16.665953300531783}'),
	(90, 395845, '{-12.162502562704049,-11.199580577378356,-10.076967786269734}'),
	(91, 395845, '{17.50545861040814,17.50545861040814,17.348087170382087}'),
	(92, 395845, '{-0.48946732263152626,-2.880516157702914,-4.5831719010859615}'),
	(93, 395845, '{1.0699462890625,0.859375,0.66162109375}'),
	(94, 395845, '{1.9268798828125,2.03857421875,2.113037109375}'),
	(95, 395845, '{0.0201416015625,0.01953125,0.00732421875}'),
	(96, 395845, '{0.0115966796875,0.006103515625,0.0018310546875}'),
	(97, 395845, '{33,33,33}'),
	(98, 395845, '{2,2,2}'),
	(99, 395845, '{19,19,19}'),
	(100, 395845, '{2,2,2}'),
	(101, 395845, '{5,5,5}'),
	(102, 395845, '{318,318,318}'),
	(103, 395845, '{4,4,4}'),
	(104, 395845, '{3.9389473684210525,3.9578947368421047,3.9536842105263155}'),
	(105, 395845, '{0.043,0.043,0.042}'),
	(106, 395845, '{19.49579831932773,19.41176470588235,19.579831932773107}'),
	(107, 395845, '{2.5,2.497,2.498}'),
	(108, 395845, '{1,1.002,1.001}'),
	(109, 395845, '{0,0,0}'),
	(110, 395845, '{0.369072948378992,0.3760406354322061,0.37476318773850575}'),
	(111, 395845, '{0.367856329883522,0.3694399745418956,0.36087506499505456}'),
	(112, 395845, '{0.36521117717908325,0.3665788006653205,0.3621727141480078}'),
	(113, 395845, '{0.3925081858053261,0.3866746903441023,0.3909913174174912}'),
	(114, 395845, '{0,0,0}'),
	(115, 395845, '{0,0,0}'),
	(116, 395845, '{0,0,0}'),
	(117, 395845, '{90.91796532261114,93.78563802401112,93.05732416348363}'),
	(118, 395845, '{-17.38987734809092,-15.94005297093588,-14.298896537363248}'),
	(119, 395845, '{-15.390323504022035,-18.7658850113379,-20.364174746972708}'),
	(120, 395845, '{32.77362960578306,36.67040766989174,42.7560141445909}'),
	(121, 395845, '{1.0122552629298476,1.004089510950486,0.9888966973007391}'),
	(122, 395845, '{1.1413665170788572,1.1446856339800657,1.1507937391146101}'),
	(123, 395845, '{0.9256452901474101,0.9348156987574245,0.9495879079313791}'),
	(124, 395845, '{1.113961315038432,1.111628558605979,1.1063543903263402}');


--
-- Data for Name: meta; Type: TABLE DATA; Schema: vorsta; Owner: -
--

INSERT INTO vorsta.meta VALUES
	('application_id', '1448235860'),
	('format', 'VORSTA telemetry archive'),
	('version', '1');


--
-- Data for Name: reception; Type: TABLE DATA; Schema: vorsta; Owner: -
--

INSERT INTO vorsta.reception VALUES
	(1, 1, 1424870405, 1, 1, 199.9, 3.5, 100),
	(2, 2, 1424870415, 1, 1, 199.9, 3.5, 100),
	(3, 3, 1424870425, 1, 1, 199.9, 3.5, 100),
	(4, 4, 1424870435, 1, 1, 199.9, 3.5, 100),
	(5, 5, 1424870445, 1, 1, 199.9, 3.5, 100),
	(6, 6, 1424870455, 1, 1, 195.5, 15.7, 100),
	(7, 7, 1424870465, 1, 1, 195.5, 15.7, 100),
	(8, 8, 1424870475, 1, 1, 195.5, 15.7, 100),
	(9, 9, 1424870485, 1, 1, 195.5, 15.7, 100),
	(10, 10, 1424870495, 1, 1, 195.5, 15.7, 100),
	(11, 11, 1424870505, 1, 1, 185.3, 26.8, 100),
	(12, 12, 1424870515, 1, 1, 185.3, 26.8, 100),
	(13, 13, 1424870525, 1, 1, 185.3, 26.8, 100),
	(14, 14, 1424870535, 1, 1, 185.3, 26.8, 100),
	(15, 15, 1424870545, 1, 1, 185.3, 26.8, 100),
	(16, 16, 1424870555, 1, 1, 170, 36, 100),
	(17, 17, 1424870565, 1, 1, 170, 36, 100),
	(18, 18, 1424870575, 1, 1, 170, 36, 100),
	(19, 19, 1424870585, 1, 1, 170, 36, 100),
	(20, 20, 1424870595, 1, 1, 170, 36, 100),
	(21, 21, 1424870605, 1, 1, 150.6, 42.9, 100),
	(22, 22, 1424870615, 1, 1, 150.6, 42.9, 100),
	(23, 23, 1424870625, 1, 1, 150.6, 42.9, 100),
	(24, 24, 1424870635, 1, 1, 150.6, 42.9, 100),
	(25, 25, 1424870645, 1, 1, 150.6, 42.9, 100),
	(26, 26, 1424870655, 1, 1, 128.4, 47, 100),
	(27, 27, 1424870665, 1, 1, 128.4, 47, 100),
	(28, 28, 1424870675, 1, 1, 128.4, 47, 100),
	(29, 29, 1424870685, 1, 1, 128.4, 47, 100),
	(30, 30, 1424870695, 1, 1, 128.4, 47, 100),
	(31, 31, 1424870705, 1, 1, 104.9, 47.9, 100),
	(32, 32, 1424870715, 1, 1, 104.9, 47.9, 100),
	(33, 33, 1424870725, 1, 1, 104.9, 47.9, 100),
	(34, 34, 1424870735, 1, 1, 104.9, 47.9, 100),
	(35, 35, 1424870745, 1, 1, 104.9, 47.9, 100),
	(36, 36, 1424870755, 1, 1, 82, 45.7, 100),
	(37, 37, 1424870765, 1, 1, 82, 45.7, 100),
	(38, 38, 1424870775, 1, 1, 82, 45.7, 100),
	(39, 39, 1424870785, 1, 1, 82, 45.7, 100),
	(40, 40, 1424870795, 1, 1, 82, 45.7, 100),
	(41, 41, 1424870805, 1, 1, 60.8, 40.3, 100),
	(42, 42, 1424870815, 1, 1, 60.8, 40.3, 100),
	(43, 43, 1424870825, 1, 1, 60.8, 40.3, 100),
	(44, 44, 1424870835, 1, 1, 60.8, 40.3, 100),
	(45, 45, 1424870845, 1, 1, 60.8, 40.3, 100),
	(46, 46, 1424870855, 1, 1, 42.9, 32.4, 100),
	(47, 47, 1424870865, 1, 1, 42.9, 32.4, 100),
	(48, 48, 1424870875, 1, 1, 42.9, 32.4, 100),
	(49, 49, 1424870885, 1, 1, 42.9, 32.4, 100),
	(50, 50, 1424870895, 1, 1, 42.9, 32.4, 100),
	(51, 51, 1424870905, 1, 1, 29.8, 22.3, 100),
	(52, 52, 1424870915, 1, 1, 29.8, 22.3, 100),
	(53, 53, 1424870925, 1, 1, 29.8, 22.3, 100),
	(54, 54, 1424870935, 1, 1, 29.8, 22.3, 100),
	(55, 55, 1424870945, 1, 1, 29.8, 22.3, 100),
	(56, 56, 1424870955, 1, 1, 21.9, 10.7, 100),
	(57, 57, 1424870965, 1, 1, 21.9, 10.7, 100),
	(58, 58, 1424870975, 1, 1, 21.9, 10.7, 100),
	(59, 59, 1424870985, 1, 1, 21.9, 10.7, 100),
	(60, 60, 1424870995, 1, 1, 21.9, 10.7, 100),
	(61, 1, 1424870405, 2, 2, 0, 0, 0),
	(62, 2, 1424870415, 2, 2, 0, 0, 0),
	(63, 3, 1424870425, 2, 2, 0, 0, 0),
	(64, 4, 1424870435, 2, 2, 0, 0, 0),
	(65, 5, 1424870445, 2, 2, 0, 0, 0),
	(66, 6, 1424870455, 2, 2, 0, 0, 0),
	(67, 7, 1424870465, 2, 2, 0, 0, 0),
	(68, 8, 1424870475, 2, 2, 0, 0, 0),
	(69, 9, 1424870485, 2, 2, 0, 0, 0),
	(70, 10, 1424870495, 2, 2, 0, 0, 0),
	(71, 11, 1424870505, 2, 2, 0, 0, 0),
	(72, 12, 1424870515, 2, 2, 0, 0, 0),
	(73, 13, 1424870525, 2, 2, 0, 0, 0),
	(74, 14, 1424870535, 2, 2, 0, 0, 0),
	(75, 15, 1424870545, 2, 2, 0, 0, 0),
	(76, 16, 1424870555, 2, 2, 0, 0, 0),
	(77, 17, 1424870565, 2, 2, 0, 0, 0),
	(78, 18, 1424870575, 2, 2, 0, 0, 0),
	(79, 19, 1424870585, 2, 2, 0, 0, 0),
	(80, 20, 1424870595, 2, 2, 0, 0, 0),
	(81, 21, 1424870605, 2, 2, 0, 0, 0),
	(82, 22, 1424870615, 2, 2, 0, 0, 0),
	(83, 23, 1424870625, 2, 2, 0, 0, 0),
	(84, 24, 1424870635, 2, 2, 0, 0, 0),
	(85, 25, 1424870645, 2, 2, 0, 0, 0),
	(86, 26, 1424870655, 2, 2, 0, 0, 0),
	(87, 27, 1424870665, 2, 2, 0, 0, 0),
	(88, 28, 1424870675, 2, 2, 0, 0, 0),
	(89, 29, 1424870685, 2, 2, 0, 0, 0),
	(90, 30, 1424870695, 2, 2, 0, 0, 0),
	(91, 31, 1424870705, 2, 2, 0, 0, 0),
	(92, 32, 1424870715, 2, 2, 0, 0, 0),
	(93, 33, 1424870725, 2, 2, 0, 0, 0),
	(94, 34, 1424870735, 2, 2, 0, 0, 0),
	(95, 35, 1424870745, 2, 2, 0, 0, 0),
	(96, 36, 1424870755, 2, 2, 0, 0, 0),
	(97, 37, 1424870765, 2, 2, 0, 0, 0),
	(98, 38, 1424870775, 2, 2, 0, 0, 0),
	(99, 39, 1424870785, 2, 2, 0, 0, 0),
	(100, 40, 1424870795, 2, 2, 0, 0, 0),
	(101, 41, 1424870805, 2, 2, 0, 0, 0),
	(102, 42, 1424870815, 2, 2, 0, 0, 0),
	(103, 43, 1424870825, 2, 2, 0, 0, 0),
	(104, 44, 1424870835, 2, 2, 0, 0, 0),
	(105, 45, 1424870845, 2, 2, 0, 0, 0),
	(106, 46, 1424870855, 2, 2, 0, 0, 0),
	(107, 47, 1424870865, 2, 2, 0, 0, 0),
	(108, 48, 1424870875, 2, 2, 0, 0, 0),
	(109, 49, 1424870885, 2, 2, 0, 0, 0),
	(110, 50, 1424870895, 2, 2, 0, 0, 0),
	(111, 51, 1424870905, 2, 2, 0, 0, 0),
	(112, 52, 1424870915, 2, 2, 0, 0, 0),
	(113, 53, 1424870925, 2, 2, 0, 0, 0),
	(114, 54, 1424870935, 2, 2, 0, 0, 0),
	(115, 55, 1424870945, 2, 2, 0, 0, 0),
	(116, 56, 1424870955, 2, 2, 0, 0, 0),
	(117, 57, 1424870965, 2, 2, 0, 0, 0),
	(118, 58, 1424870975, 2, 2, 0, 0, 0),
	(119, 59, 1424870985, 2, 2, 0, 0, 0),
	(120, 60, 1424870995, 2, 2, 0, 0, 0),
	(121, 121, NULL, 2, 3, 0, 0, 0),
	(122, 122, NULL, 2, 3, 0, 0, 0),
	(123, 123, NULL, 2, 3, 0, 0, 0);


--
-- Data for Name: source; Type: TABLE DATA; Schema: vorsta; Owner: -
--

INSERT INTO vorsta.source VALUES
	(1, '/tmp/fix15/pass.kss', 0),
	(2, '/tmp/fix15/pass_71146.log', 1),
	(3, '/tmp/fix15/untimed.kss', 0);


--
-- Data for Name: station; Type: TABLE DATA; Schema: vorsta; Owner: -
--

INSERT INTO vorsta.station VALUES
	(1, 'QZ9XQ'),
	(2, '');


--
-- Name: beacon_id; Type: SEQUENCE SET; Schema: vorsta; Owner: -
--

SELECT pg_catalog.setval('vorsta.beacon_id', 123, true);


--
-- Name: reception_id_seq; Type: SEQUENCE SET; Schema: vorsta; Owner: -
--

SELECT pg_catalog.setval('vorsta.reception_id_seq', 123, true);


--
-- Name: source_id_seq; Type: SEQUENCE SET; Schema: vorsta; Owner: -
--

SELECT pg_catalog.setval('vorsta.source_id_seq', 3, true);


--
-- Name: station_id_seq; Type: SEQUENCE SET; Schema: vorsta; Owner: -
--

SELECT pg_catalog.setval('vorsta.station_id_seq', 2, true);


--
-- Name: beacon beacon_frame_once; Type: CONSTRAINT; Schema: vorsta; Owner: -
--

ALTER TABLE ONLY vorsta.beacon
    ADD CONSTRAINT beacon_frame_once EXCLUDE USING hash (frame WITH =);


--
-- Name: beacon beacon_pkey; Type: CONSTRAINT; Schema: vorsta; Owner: -
--

ALTER TABLE ONLY vorsta.beacon
    ADD CONSTRAINT beacon_pkey PRIMARY KEY (id);


--
-- Name: hour_beacons hour_beacons_pkey; Type: CONSTRAINT; Schema: vorsta; Owner: -
--

ALTER TABLE ONLY vorsta.hour_beacons
    ADD CONSTRAINT hour_beacons_pkey PRIMARY KEY (hour);


--
-- Name: hour_values hour_values_pkey; Type: CONSTRAINT; Schema: vorsta; Owner: -
--

ALTER TABLE ONLY vorsta.hour_values
    ADD CONSTRAINT hour_values_pkey PRIMARY KEY (channel, hour);


--
-- Name: meta meta_pkey; Type: CONSTRAINT; Schema: vorsta; Owner: -
--

ALTER TABLE ONLY vorsta.meta
    ADD CONSTRAINT meta_pkey PRIMARY KEY (key);


--
-- Name: reception reception_pkey; Type: CONSTRAINT; Schema: vorsta; Owner: -
--

ALTER TABLE ONLY vorsta.reception
    ADD CONSTRAINT reception_pkey PRIMARY KEY (id);


--
-- Name: source source_name_kind_key; Type: CONSTRAINT; Schema: vorsta; Owner: -
--

ALTER TABLE ONLY vorsta.source
    ADD CONSTRAINT source_name_kind_key UNIQUE (name, kind);


--
-- Name: source source_pkey; Type: CONSTRAINT; Schema: vorsta; Owner: -
--

ALTER TABLE ONLY vorsta.source
    ADD CONSTRAINT source_pkey PRIMARY KEY (id);


--
-- Name: station station_name_key; Type: CONSTRAINT; Schema: vorsta; Owner: -
--

ALTER TABLE ONLY vorsta.station
    ADD CONSTRAINT station_name_key UNIQUE (name);


--
-- Name: station station_pkey; Type: CONSTRAINT; Schema: vorsta; Owner: -
--

ALTER TABLE ONLY vorsta.station
    ADD CONSTRAINT station_pkey PRIMARY KEY (id);


--
-- Name: beacon_by_time; Type: INDEX; Schema: vorsta; Owner: -
--

CREATE INDEX beacon_by_time ON vorsta.beacon USING btree ("time");


--
-- Name: beacon_by_utc; Type: INDEX; Schema: vorsta; Owner: -
--

CREATE INDEX beacon_by_utc ON vorsta.beacon USING btree (to_timestamp(("time")::double precision));


--
-- Name: reception_once; Type: INDEX; Schema: vorsta; Owner: -
--

CREATE UNIQUE INDEX reception_once ON vorsta.reception USING btree (beacon, source, station, COALESCE("time", '-9223372036854775808'::bigint));


--
-- PostgreSQL database dump complete
--


